#include "ui/PopupComplete.h"

void PopupComplete::Show() {}
