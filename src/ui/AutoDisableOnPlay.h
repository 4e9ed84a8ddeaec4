#pragma once
// Scene helpers visible only in editing: deactivated (or destroyed) when the scene starts.
#include "engine/core/Component.h"

class AutoDisableOnPlay : public engine::Component {
public:
    bool IsDestroy = false;
    void Start() override;
};
