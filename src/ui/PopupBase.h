#pragma once
// Base of every popup: shown by activating its object, hidden by deactivating it.
// (Stand-in until the popup framework lands: no animation, no interstitial on close.)
#include "flow/BaseController.h"

class PopupBase : public BaseController {
public:
    virtual void Show() { gameObject().SetActive(true); }
    virtual void Hide() { gameObject().SetActive(false); }
    bool IsShowing() const { return gameObject().activeSelf(); }
};
