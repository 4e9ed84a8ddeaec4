#pragma once
// The two level series.
enum class EMode { Classic = 0, Challenge = 1 };
