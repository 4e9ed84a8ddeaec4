#include "ui/AudioController.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

engine::Ref<AudioController> AudioController::_instance;

void AudioController::Awake() {
    _instance = this;
    _audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = gameObject().AddComponent<engine::AudioSource>();
}

void AudioController::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void AudioController::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip && _audioSource) _audioSource->PlayOneShot(clip, volume);
}

void AudioController::PlayOneShot(const std::string& audioName, float volume) {
    PlayOneShot(engine::Resources::LoadAudioClip(audioName), volume);
}

void AudioController::PlayLoop(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !_audioSource) return;
    _audioSource->clip = clip;
    _audioSource->loop = true;
    _audioSource->Play();
}
