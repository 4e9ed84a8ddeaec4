#include "flow/LevelSceneManager.h"

void LevelSceneManager::LoadNextLevel() {}
