#pragma once
// The level-complete popup. (Stand-in until it lands: pays nothing; its BtnContinue records the
// win and starts the next level.)
#include "ui/PopupBase.h"

class PopupComplete : public PopupBase {
public:
    /// Opens the popup of the running game, if there is one.
    static void Show();
    void Open() { PopupBase::Show(); }
    void HandleContinue();
};
