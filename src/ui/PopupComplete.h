#pragma once
// The level-complete popup. (Stand-in until it lands: pays nothing; its BtnContinue records the
// win and starts the next level.)
#include "flow/BaseController.h"

class PopupComplete : public BaseController {
public:
    /// Opens the popup of the running game, if there is one.
    static void Show();
    void Open() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    void HandleContinue();
};
