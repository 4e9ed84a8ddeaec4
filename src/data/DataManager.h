#pragma once
// Owner of the player's records, created on first use.
#include "data/SaveGameData.h"
#include "data/UserData.h"

class DataManager {
public:
    static DataManager& Instance();

    ::SaveGameData SaveGameData;
    ::UserData UserData;
};
