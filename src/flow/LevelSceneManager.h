#pragma once
// Level progression: picks the next level and builds it on the board.
#include "flow/BaseController.h"

class LevelSceneManager : public BaseController {
public:
    void LoadNextLevel();
};
