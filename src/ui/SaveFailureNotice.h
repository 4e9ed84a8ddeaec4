#pragma once
// Tells the player, once per run, that their progress is not being kept (the data folder cannot
// be written: a file in its place, no space, no permission). The game plays on; the log has the
// details. A banner of its own above the popups, so hiding every popup never takes it away
// before it has been read; it goes after a few seconds or at a tap.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

struct GameServices;

class SaveFailureNotice : public engine::Component {
public:
    /// The banner (this object's child) and its text, set when the scene is built.
    engine::Ref<engine::GameObject> Banner;
    engine::Ref<engine::ui::Text> Message;
    /// The game's services: the banner's time counts once level progression has started.
    const GameServices* services = nullptr;
    /// Real seconds the banner stays.
    float showSeconds = 6.f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Whether the notice has been on screen in this run (it never shows twice).
    static bool Shown() { return shown_; }
    static void ResetForTest() { shown_ = false; }
    /// The text the player reads.
    static std::string Text(const std::string& folder) { return "Progress cannot be saved: " + folder; }

private:
    bool pending_ = false;
    float left_ = 0;
    static inline bool shown_ = false;
};
