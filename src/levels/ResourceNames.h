#pragma once
// Resource names of the game.
namespace Puzzle {

struct ResourceNames {
    static constexpr const char* CLASSIC_SERIES = "ClassicLevelQGD";
    static constexpr const char* CHALLENGE_SERIES = "ChallengeLevelQGD";
    /// Fingerprints of the series as shipped before the player's bests kept their boards.
    static constexpr const char* EARLIER_BOARDS = "EarlierBoards";
    /// Folder under assets/ holding the two level series.
    static constexpr const char* LEVELS_BASE = "levels/";

    struct AUDIO {
        static constexpr const char* BASE = "Sounds/";
        static constexpr const char* CLICK = "Sounds/Click";
        static constexpr const char* WIN = "Sounds/Win";
        static constexpr const char* COLLECT_COIN = "Sounds/CoinCollect";
    };

    struct DATA {
        static constexpr const char* BASE = "Data/";
    };

    struct PREFAB {
        static constexpr const char* BASE = "Prefabs/";
        static constexpr const char* COIN_FLY = "Prefabs/CoinFly";
    };
};

}  // namespace Puzzle
