#pragma once
// The sound player as the folders below the screens see it: one-shot effects and the looping
// music. The audio controller implements it and announces itself while it lives.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

class IAudio {
public:
    virtual ~IAudio() = default;

    virtual void PlayOneShot(const std::string& audioName, float volume) = 0;
    virtual void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) = 0;
    virtual void PlayLoop(const std::shared_ptr<engine::AudioClip>& clip) = 0;

    /// The player of the running game; null while there is none (or it was destroyed).
    static IAudio* Player() { return _owner ? _player : nullptr; }

protected:
    /// The player announces itself; it stays the player as long as `owner` lives.
    static void SetPlayer(IAudio* player, engine::Object* owner) {
        _player = player;
        _owner = owner;
    }

private:
    static inline IAudio* _player = nullptr;
    static inline engine::Ref<engine::Object> _owner;
};
