#pragma once
// Music and sound effects through one audio source.
#include <memory>
#include <string>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "flow/BaseController.h"

class AudioController : public BaseController {
public:
    static engine::Ref<AudioController> _instance;
    /// Null when the scene has no audio controller.
    static AudioController* Instance() { return _instance.get(); }

    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlayOneShot(const std::string& audioName, float volume);
    void PlayLoop(const std::shared_ptr<engine::AudioClip>& clip);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::AudioSource> _audioSource;
};
