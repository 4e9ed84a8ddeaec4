#pragma once
// A wait dialog while the internet probe runs; it closes itself 10 s after its latest show,
// counted on real time so that a stopped game clock cannot keep it open.
#include "engine/core/Routine.h"
#include "ui/PopupBase.h"

class PopupLoading : public PopupBase {
public:
    static constexpr float kMaxSeconds = 10;

    void Show() override;
    bool ClosesOnEscape() const override { return false; }

private:
    engine::Routine HideLater();
    engine::RoutineHandle _timer;
};
