#pragma once
// What a folder below the screens may ask of the HUD: the level's layouts and title. The HUD
// implements it;
// the main controller hands it out.
#include "core/EMode.h"

class IHud {
public:
    virtual ~IHud() = default;

    virtual void SetUIOnPlaying() = 0;
    virtual void SetUIComingSoon() = 0;
    /// The title of the level at that zero-based index of the series.
    virtual void SetLevelTitle(int levelIndex, EMode mode) = 0;
};
