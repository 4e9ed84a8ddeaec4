#include "data/GameConfig.h"

GameConfig& GameConfig::Instance() {
    static GameConfig instance;
    return instance;
}
