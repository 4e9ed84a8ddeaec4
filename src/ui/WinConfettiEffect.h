#pragma once
// A burst of confetti: a set of objects each carrying a particle system.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class WinConfettiEffect : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> ConfettiObjects;

    /// Activates and plays every confetti; loop true makes them loop (false keeps their own setting).
    void Show(bool loop);
    /// Deactivates every confetti and stops it with its children.
    void Hide();
};
