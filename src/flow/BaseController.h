#pragma once
// Base of every controller and popup: reaches the application-wide controller.
#include "engine/Component.h"

class MainController;

class BaseController : public engine::Component {
public:
    /// The application controller, or null when the scene runs without one (the test scene).
    static ::MainController* MainController();
};
