#pragma once
// The player's progress record (the part the board reads).
class UserData {
public:
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int value) { _currentLevel = value; }

private:
    int _currentLevel = 0;
};
