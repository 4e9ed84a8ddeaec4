#pragma once
// The shop dialog; shown and hidden like every popup until its tiles arrive.
#include "ui/PopupBase.h"

namespace Controllers {

class PopupShop : public PopupBase {};

}  // namespace Controllers
