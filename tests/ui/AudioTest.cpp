// The audio controller's click window, effect loops and music switch, and the settings toggle.
#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/audio/AudioClips.h"
#include "ui/PopupSetting.h"
#include "ui/ToggleSetting.h"

namespace ui_test {
namespace {

using Kind = engine::HeadlessAudio::Event;

// Fixture for the audio tests. Each test calls the controller, or changes a setting, then steps
// the game clock and reads the headless audio log, where every entry has a kind, a clip, a time
// and a volume. Nothing is judged by ear, so a count taken from the log covers everything since it
// was last cleared.
class AudioTest : public UiFixture {
protected:
    AudioTest() {
        // The half-second length matters: the loop test's expected counts come from one play per
        // 0.5 s.
        engine::AudioClips::Register("Sounds/Beep", Clip("Sounds/Beep", 0.5f));
        {
            engine::Runtime::BuildGuard guard;
            audio = engine::GameObject::Create("AudioController")->AddComponent<AudioController>(DataManager::Instance());
        }
        Frames(1);
        // Drops whatever start-up logged, so tests can expect an empty log or exact counts.
        engine::Audio::headless()->Clear();
    }
    // Times of the log entries matching both clip and kind, in log order. Effects are logged as
    // OneShot, the default here; music needs Play or Stop passed in.
    std::vector<double> TimesOf(const std::string& clip, engine::HeadlessAudio::Event::Kind kind = Kind::OneShot) const {
        std::vector<double> out;
        for (const auto& e : engine::Audio::headless()->events())
            if (e.kind == kind && e.clip == clip) out.push_back(e.time);
        return out;
    }
    AudioController* audio = nullptr;
};

TEST_F(AudioTest, AButtonWhoseActionPlaysASoundDropsItsClick) {
    audio->PlayOneShot("Sounds/Click", 1);
    audio->PlayOneShot("Sounds/Win", 1);
    Advance(0.2);
    EXPECT_EQ(AudioCount("Sounds/Win"), 1);
    EXPECT_EQ(AudioCount("Sounds/Click"), 0);
}

// The second press restarts the wait: the click comes about 0.07 s after it, not after the first.
TEST_F(AudioTest, TwoPressesCloseTogetherGiveOneClickAfterTheSecond) {
    audio->PlayOneShot("Sounds/Click", 1);
    Advance(0.03);
    const double second = runtime->realTime;
    audio->PlayOneShot("Sounds/Click", 0.2f);
    Advance(0.2);
    const auto clicks = TimesOf("Sounds/Click");
    ASSERT_EQ(clicks.size(), 1u);
    // The tolerance is one frame at 60 frames a second, plus a little for rounding.
    EXPECT_NEAR(clicks[0] - second, 0.07, 1.0 / 60 + 1e-6);
    // The second press asked for 0.2, yet the log must show 1.
    EXPECT_FLOAT_EQ(engine::Audio::headless()->events().back().volume, 1) << "a click plays at full volume";
}

TEST_F(AudioTest, AClickRightAfterAnotherSoundIsDroppedAndOneLaterPlays) {
    audio->PlayOneShot("Sounds/Win", 1);
    Advance(0.03);
    audio->PlayOneShot("Sounds/Click", 1);
    Advance(0.2);
    EXPECT_EQ(AudioCount("Sounds/Click"), 0);
    // By now 0.23 s have passed since the win sound, so nothing holds this click back.
    audio->PlayOneShot("Sounds/Click", 1);
    Advance(0.2);
    EXPECT_EQ(AudioCount("Sounds/Click"), 1);
}

TEST_F(AudioTest, SoundOffSilencesEffectsAndUnknownNamesDoNothing) {
    settings().SetSound(false);
    audio->PlayOneShot("Sounds/Win", 1);
    audio->PlayOneShot("Sounds/Click", 1);
    audio->PlayLoopSoundEffect("Sounds/Beep", 1);
    Advance(0.3);
    EXPECT_TRUE(engine::Audio::headless()->events().empty());
    // Sound is back on, so the silence below comes from the unknown name and not from the setting.
    settings().SetSound(true);
    EXPECT_FALSE(audio->CheckClipExist("Sounds/NoSuchSound"));
    audio->PlayOneShot("Sounds/NoSuchSound", 1);
    EXPECT_TRUE(engine::Audio::headless()->events().empty());
}

TEST_F(AudioTest, MusicFollowsTheSettingAndRestartsTheSameClip) {
    audio->PlayLoop("Sounds/Music1");
    ASSERT_EQ(TimesOf("Sounds/Music1", Kind::Play).size(), 1u);
    EXPECT_TRUE(audio->AudioSource()->loop);
    settings().SetMusic(false);
    EXPECT_EQ(TimesOf("Sounds/Music1", Kind::Stop).size(), 1u);
    EXPECT_FALSE(audio->AudioSource()->isPlaying());
    settings().SetMusic(true);
    // The log was not cleared, so this is the first play plus the restart.
    EXPECT_EQ(TimesOf("Sounds/Music1", Kind::Play).size(), 2u);
    EXPECT_EQ(audio->AudioSource()->clip->name, "Sounds/Music1");
}

TEST_F(AudioTest, MusicOffSetsTheClipWithoutPlaying) {
    settings().SetMusic(false);
    audio->PlayLoop("Sounds/Music2");
    EXPECT_EQ(audio->AudioSource()->clip->name, "Sounds/Music2");
    EXPECT_TRUE(TimesOf("Sounds/Music2", Kind::Play).empty());
    // Only the setting changes here; the clip remembered while music was off is what starts.
    settings().SetMusic(true);
    EXPECT_EQ(TimesOf("Sounds/Music2", Kind::Play).size(), 1u);
}

TEST_F(AudioTest, AddingALoopTwiceAndStoppingOnceLeavesOneLoop) {
    audio->PlayLoopSoundEffect("Sounds/Beep", 0.5f);
    audio->PlayLoopSoundEffect("Sounds/Beep", 0.5f);
    // Plays fall at 0, 0.5 and 1.0 s.
    Advance(1.1);  // two loops, three plays each
    EXPECT_EQ(AudioCount("Sounds/Beep"), 6);
    // One stop takes away one of the two loops, not both.
    audio->StopLoopSoundEffect("Sounds/Beep");
    engine::Audio::headless()->Clear();
    // The remaining loop plays at 1.5, 2.0, 2.5 and 3.0 s, and the wait ends at 3.15 s. Two loops
    // would give 8.
    Advance(2.05);
    EXPECT_EQ(AudioCount("Sounds/Beep"), 4) << "one loop, one play every half second";
    audio->StopLoopSoundEffect("Sounds/Beep");
    engine::Audio::headless()->Clear();
    Advance(1.5);
    EXPECT_EQ(AudioCount("Sounds/Beep"), 0);
}

TEST_F(AudioTest, TheSoundToggleShowsTheStoredStateAndATapLogsTheNewOne) {
    settings().SetSound(false);
    Build();
    auto& popup = *popups->PopupSetting;
    popup.Show();
    Frames(1);
    ToggleSetting* sound = nullptr;
    // The popup can hold several toggles, so the sound one is picked by its setting type.
    for (auto* t : popup.gameObject().GetComponentsInChildren<ToggleSetting>())
        if (t->SettingType == ToggleSetting::SettingEnum::SOUND) sound = t;
    ASSERT_NE(sound, nullptr);
    auto* toggle = sound->gameObject().GetComponent<engine::ui::Toggle>();
    EXPECT_TRUE(toggle->isOn()) << "ticked means off";
    EXPECT_TRUE(sound->Off->activeSelf());
    EXPECT_FALSE(sound->On->activeSelf());
    // An empty log here also proves that the single event counted below came from the tap.
    EXPECT_TRUE(Events("setting_sound").empty()) << "showing the stored state fires nothing";

    ASSERT_TRUE(engine::ui::EventSystem::Tap(sound->gameObject()));
    EXPECT_TRUE(settings().Sound());
    EXPECT_TRUE(sound->On->activeSelf());
    EXPECT_FALSE(sound->Off->activeSelf());
    const auto events = Events("setting_sound");
    ASSERT_EQ(events.size(), 1u);
    // The logged value is the sound state, 1 for on, which is the reverse of the tick.
    EXPECT_EQ(events[0]["params"]["value"]["value"], 1);
    // The change was saved with the settings record.
    auto stored = SettingData::Parse(engine::Preferences::GetString("SettingData"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Sound());
}

}  // namespace
}  // namespace ui_test
