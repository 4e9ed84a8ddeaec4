#pragma once
// The level-complete popup.
#include "flow/BaseController.h"

class PopupComplete : public BaseController {
public:
    static void Show();
};
