#pragma once
#include "data/SerializedDictionary.h"

/// Per shop item id, the rewarded videos already watched toward its unlock.
class AdUnlockCount : public SerializedDictionary<int, int> {};
