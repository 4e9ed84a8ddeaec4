#pragma once
// Fades, disables or lets taps through a whole subtree of a canvas.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    /// false: selectables below take no input and show their disabled look.
    bool interactable = true;
    /// false: graphics below are not hit by taps (they fall through to what lies beneath).
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
