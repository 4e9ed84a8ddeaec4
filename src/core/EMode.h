#pragma once
// The two level series.
enum class EMode { Classic = 0, Challenge = 1 };

inline const char* EModeName(EMode mode) { return mode == EMode::Challenge ? "Challenge" : "Classic"; }
