#pragma once
// Components are part of the object model, with the objects they belong to: GameObject.h.
#include "engine/core/GameObject.h"
