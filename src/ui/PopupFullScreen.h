#pragma once
// A popup over the whole screen with an optional gem counter: counts the label up to the
// balance, flies reward coins into the counter (pooled, 20 kept) and plays confetti.
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "economy/Wallet.h"
#include "ui/PopupBase.h"

class WinConfettiEffect;

class PopupFullScreen : public PopupBase {
public:
    /// Resource path of the flying coin's template.
    static constexpr const char* COIN_TEMPLATE = "Prefabs/CoinFly";

    bool enableGemBox = false;
    /// The counter box; coins fly to its position.
    engine::Ref<engine::GameObject> GemBox;
    engine::Ref<engine::ui::Text> GemValue;
    std::vector<engine::Ref<WinConfettiEffect>> winConffettiList;

    // Keeps the listeners set in the scene: no base creation step.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Show() override;
    virtual void ResetComponent();

    void UpdateGemText();
    /// The balance the counter counts to (0 without services).
    int Balance() const;
    /// Counts the label from the value shown to the balance; val is not used.
    void UpdateGemTween(int val, float delay);
    void TweenNumber(int from, int to, engine::ui::Text* text, float delay);
    /// Flies the coins of val gems from posStart (screen pixels) to the gem box. Only the
    /// look: whoever pays goes through the wallet, and the counter follows the wallet.
    void EffCoinFlying(int val, engine::Vec3 posStart);
    void CoinFly(int index, int money, engine::Vec3 posStart);
    engine::GameObject* GetCoinPool();
    void PlayWinConfettiEffect(bool loop);
    void StopWinConfettiEffect();

    /// How many coins carry val gems.
    static int CoinCount(int val);
    int CurrentGemShown() const { return _currentGem; }
    int PooledCoins() const { return static_cast<int>(_listCoinFly.size()); }

protected:
    int _currentGem = 0;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Animator> _animator;
    int _amountCoinPool = 20;
    engine::Ref<engine::Tween> _sq;
    std::vector<engine::Ref<engine::GameObject>> _listCoinFly;
    Wallet::Connection _walletChanged;
};
