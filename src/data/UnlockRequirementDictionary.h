#pragma once
#include "data/SerializedDictionary.h"
#include "data/UnlockRequirement.h"

namespace Consts {

/// Unlock requirement per shop item id; an id missing from the map has no requirement.
class UnlockRequirementDictionary : public SerializedDictionary<int, Components::UnlockRequirement> {};

}  // namespace Consts
