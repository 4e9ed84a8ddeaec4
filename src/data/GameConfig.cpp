#include "data/GameConfig.h"

namespace Consts {

GameConfig* GameConfig::Instance() {
    static GameConfig instance;
    return &instance;
}

}  // namespace Consts
