#pragma once
// Music and every sound effect through one audio source. Honours the music and sound settings,
// caches clips loaded by name, and keeps a button's click from doubling with the sound that the
// button itself starts: a click waits a short window and is dropped if another effect starts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "core/BaseController.h"
#include "core/IAudio.h"

class DataManager;
class SettingData;

class AudioController : public BaseController, public IAudio {
public:
    /// Plays by the music and sound settings of `records`, which must outlive the controller.
    /// While it lives it is the game's sound player (IAudio::Player()).
    explicit AudioController(DataManager& records) : _records(records) {}

    /// Clips loaded by resource name so far.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> AudioClips;
    /// Looping effects that should keep playing (a name may appear more than once).
    std::vector<std::string> SoundEffectLoop;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The source on this object, found (or added) on first use.
    engine::AudioSource* AudioSource();

    void PlayLoop(const std::string& audioName);
    void PlayLoop(const std::shared_ptr<engine::AudioClip>& clip) override;
    void PlayOneShot(const std::string& audioName, float volume) override;
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) override;
    void PlayLoopSoundEffect(const std::string& audioName, float volume);
    void StopLoopSoundEffect(const std::string& audioName);
    /// True when the clip is cached or could be loaded from the packaged resources (then cached).
    bool CheckClipExist(const std::string& audioName);
    /// Applies the music setting after any settings change.
    void OnSettingChangeCallback();

    bool IsMusicMeantToPlay() const { return _isPlaying; }

private:
    engine::Routine PlayButtonClick();
    engine::Routine AfterOtherSoundPlay();
    engine::Routine LoopSoundEffect(std::string audioName, float volume);
    void MarkOtherSound();

    const SettingData& Settings() const;

    DataManager& _records;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _isPlaying = false;
    bool _haveOtherSoundPlay = false;
    float _timeWaitClickButton = 0.07f;
    engine::RoutineHandle _corAfterOtherSoundPlay;
    engine::RoutineHandle _corPlayButtonClick;
    /// Loops running per name, so that stopping one of two copies ends exactly one.
    std::map<std::string, int> _runningLoops;
};
