#pragma once
// The player's statistics (the fields analytics reads).
struct SaveGameData {
    int UserActiveSession = 0;
    int UserActiveDay = 0;
};
