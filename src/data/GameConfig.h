#pragma once
// Game tuning asset (only the members the level catalogue reads so far).
#include <string>

namespace Consts {

class GameConfig {
public:
    /// The one shared instance, made on first use.
    static GameConfig* Instance();

    /// Remote replacement texts for the two level series; empty keeps the packaged ones.
    std::string CustomClassicLevel;
    std::string CustomChallengeLevel;
};

}  // namespace Consts
