/*
 * Plays music, one-shot effects and looping effects through one audio source, following the
 * current settings. Clips asked for by name go through CheckClipExist, which fills the cache that
 * the play methods then index. An effect raises a flag for a short window, and a click waits
 * equally long before looking at that flag, so the two routines depend on each other's timing.
 * Each looping effect has its own routine, which compares the running copies with the names still
 * listed.
 */
#include "ui/AudioController.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Scene.h"

namespace {
constexpr const char* CLICK = "Sounds/Click";
}  // namespace

const SettingData& AudioController::Settings() const { return _records.SettingData; }

void AudioController::Awake() {
    BaseController::Awake();
    // Only a root object is marked to survive scene loads; a child's lifetime goes with its
    // parent.
    if (!transform().parent()) engine::SceneManager::DontDestroyOnLoad(&gameObject());
    SetPlayer(this, this);
}

void AudioController::Start() {
    engine::Ref<AudioController> self = this;
    // The callback can stay in the records' list after this object is gone, so it holds a Ref and
    // tests it instead of capturing `this`.
    _records.OnSettingChangeCallback.push_back([self] {
        if (auto* audio = self.get()) audio->OnSettingChangeCallback();
    });
}

void AudioController::OnDestroy() {
    BaseController::OnDestroy();
    if (Player() == this) SetPlayer(nullptr, nullptr);
}

engine::AudioSource* AudioController::AudioSource() {
    if (!_audioSource) {
        _audioSource = gameObject().GetComponent<engine::AudioSource>();
        if (!_audioSource) _audioSource = gameObject().AddComponent<engine::AudioSource>();
    }
    return _audioSource.get();
}

// A failed load is not remembered, so a missing name is tried again on each call. Callers index
// AudioClips only after this returns true, because operator[] would insert a null clip for an
// unknown name.
bool AudioController::CheckClipExist(const std::string& audioName) {
    if (AudioClips.count(audioName)) return true;
    auto clip = engine::AudioClips::Load(audioName);
    if (!clip) return false;
    AudioClips[audioName] = std::move(clip);
    return true;
}

void AudioController::PlayLoop(const std::string& audioName) {
    if (!CheckClipExist(audioName)) return;
    PlayLoop(AudioClips[audioName]);
}

void AudioController::PlayLoop(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = AudioSource();
    if (!clip || !source) return;
    // The clip is set even with music off, so that OnSettingChangeCallback has something to start
    // when the setting is turned on.
    source->clip = clip;
    source->loop = true;
    if (Settings().Music()) {
        _isPlaying = true;
        source->Play();
    }
}

void AudioController::MarkOtherSound() {
    _haveOtherSoundPlay = true;
    // The earlier timer is stopped so it cannot clear the flag too soon: with effects at 0 s and
    // 0.05 s the flag falls at about 0.12 s, not 0.07 s.
    StopCoroutine(_corAfterOtherSoundPlay);
    _corAfterOtherSoundPlay = StartCoroutine(AfterOtherSoundPlay());
}

void AudioController::PlayOneShot(const std::string& audioName, float volume) {
    if (!CheckClipExist(audioName) || !Settings().Sound()) return;
    if (audioName == CLICK) {
        if (_haveOtherSoundPlay) return;  // the button's own sound is already playing
        // A second click inside the window replaces the waiting one, so quick clicks give one
        // sound.
        StopCoroutine(_corPlayButtonClick);
        _corPlayButtonClick = StartCoroutine(PlayButtonClick());
        return;
    }
    engine::AudioSource* source = AudioSource();
    if (!source) return;
    _haveOtherSoundPlay = true;
    source->PlayOneShot(AudioClips[audioName], volume);
    MarkOtherSound();
}

void AudioController::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    engine::AudioSource* source = AudioSource();
    if (!clip || !source || !Settings().Sound()) return;
    _haveOtherSoundPlay = true;
    source->PlayOneShot(clip, volume);
    MarkOtherSound();
}

// An effect that starts 0.03 s after the click holds the flag until about 0.10 s, so the click,
// waking at about 0.07 s, still sees it and stays silent.
engine::Routine AudioController::PlayButtonClick() {
    _haveOtherSoundPlay = false;
    co_await engine::WaitForSecondsRealtime(_timeWaitClickButton);
    if (_haveOtherSoundPlay) co_return;
    if (engine::AudioSource* source = AudioSource(); source && CheckClipExist(CLICK))
        source->PlayOneShot(AudioClips[CLICK], 1);
}

engine::Routine AudioController::AfterOtherSoundPlay() {
    co_await engine::WaitForSecondsRealtime(_timeWaitClickButton);
    _haveOtherSoundPlay = false;
}

void AudioController::PlayLoopSoundEffect(const std::string& audioName, float volume) {
    if (!CheckClipExist(audioName) || !Settings().Sound()) return;
    // The name must be listed and counted before the routine starts, since its first step compares
    // the two numbers.
    SoundEffectLoop.push_back(audioName);
    ++_runningLoops[audioName];
    StartCoroutine(LoopSoundEffect(audioName, volume));
}

void AudioController::StopLoopSoundEffect(const std::string& audioName) {
    if (auto it = std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName); it != SoundEffectLoop.end())
        SoundEffectLoop.erase(it);
}

// The name is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Routine AudioController::LoopSoundEffect(std::string audioName, float volume) {
    for (;;) {
        const auto wanted = std::count(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName);
        // With two copies running and one stopped, 2 is greater than 1: the first routine to wake
        // ends and lowers the count to 1, so the other goes on. The test comes between plays, so
        // stopping does not cut a clip short.
        if (_runningLoops[audioName] > wanted) break;
        const auto clip = AudioClips[audioName];
        if (engine::AudioSource* source = AudioSource()) source->PlayOneShot(clip, volume);
        // A zero-length clip still waits a little, so the loop never spins within a frame.
        co_await engine::WaitForSeconds(std::max(clip ? clip->length : 0.f, 0.05f));
    }
    --_runningLoops[audioName];
}

void AudioController::OnSettingChangeCallback() {
    engine::AudioSource* source = AudioSource();
    if (!source || !source->clip) return;
    const bool music = Settings().Music();
    // Acts only when the setting differs from the remembered state, so a change to some other
    // setting does not restart the music.
    if (_isPlaying && !music) source->Stop();
    else if (!_isPlaying && music) source->Play();
    _isPlaying = music;
}
