#pragma once
// Shown and hidden like every popup; its own buttons come with the secondary dialogs.
#include "ui/PopupBase.h"

class PopupPause : public PopupBase {};
