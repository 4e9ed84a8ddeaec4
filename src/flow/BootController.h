#pragma once
// The boot scene's one job: hand over to the loading scene once the first frame is out.
#include "engine/core/Routine.h"
#include "core/BaseController.h"

class BootController : public BaseController {
public:
    void Start() override;

private:
    engine::Routine LoadLoadingScene();
};
