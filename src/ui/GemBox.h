#pragma once
// The gem counter: shows the balance and counts up to it after a change.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "core/BaseController.h"
#include "economy/Wallet.h"

struct GameServices;

class GemBox : public BaseController {
public:
    engine::Ref<engine::ui::Text> gemValue;
    /// The game's services, whose wallet it shows and follows; handed by the scene that builds
    /// the counter (without them it shows 0).
    const GameServices* services = nullptr;
    /// The counter keeps up with the balance by itself (the lobby's and the HUD's): the balance
    /// at once when it appears, a short count to every change while it shows.
    bool followBalance = false;
    /// Another counter drawn over this one (the complete popup's over the HUD's): while it
    /// shows, this one's number hides, so the two never show different numbers at one place.
    engine::Ref<engine::GameObject> coveredBy;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Counts the label from the value shown to the balance over duration.
    void UpdateGem(float duration);
    void UpdateGemTween(float duration);
    void UpdateGemImmediately(int val);
    /// Shows the balance at once and ends a running count.
    void UpdateGemText();
    void TweenNumber(int from, int to, engine::ui::Text* text, float duration);
    int CurrentGem() const { return _currentGem; }
    int Balance() const;

private:
    engine::Ref<engine::Tween> _sq;
    Wallet::Connection _walletChanged;
    /// The wallet told a change this counter has not counted yet.
    bool _balanceChanged = false;
    int _currentGem = 0;
};
