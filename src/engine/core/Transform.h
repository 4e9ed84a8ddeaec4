#pragma once
// Transforms are part of the object model, with the objects they place: GameObject.h.
#include "engine/core/GameObject.h"
