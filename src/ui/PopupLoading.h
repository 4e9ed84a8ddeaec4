#pragma once
// Stand-in until the secondary popups land: shows and hides, nothing more.
#include "ui/PopupBase.h"

class PopupLoading : public PopupBase {};
