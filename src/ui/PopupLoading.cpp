/*
 * Keeps one hide timer: a second show at 6 s moves the close to 16 s.
 */
#include "ui/PopupLoading.h"

void PopupLoading::Show() {
    PopupBase::Show();
    StopCoroutine(_timer);
    _timer = StartCoroutine(HideLater());
}

engine::Routine PopupLoading::HideLater() {
    co_await engine::WaitForSecondsRealtime(kMaxSeconds);
    Hide();
}
