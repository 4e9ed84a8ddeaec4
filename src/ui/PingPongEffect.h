#pragma once
// Breathes its object's scale up and back without end.
#include "engine/core/Component.h"

class PingPongEffect : public engine::Component {
public:
    float scaleAmount = 0.1f;
    float speed = 1;
    void Start() override;
};
