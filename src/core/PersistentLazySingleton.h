#pragma once
// Base of the application-wide services that exist once, outlive scene loads and make
// themselves on first use (the cross-promotion client, the media downloader, the promotion
// record's owner). T derives from PersistentLazySingleton<T> and names itself in kTypeName,
// the name the object it makes is called ("ISPlugins.CrossPromo.ISDownloader" for the downloader;
// these object names stay as they are whatever the classes are called).
//
// Once the instance is destroyed (at quit), Instance() returns null for the rest of the run so
// nothing is made again while the application shuts down: every caller copes with null.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

template <class T>
class PersistentLazySingleton : public engine::Component {
public:
    static T* Instance() {
        if (_destroyed) {
            engine::Log::Warning("[Singleton] Singleton was already destroyed by quiting game. Returning null");
            return nullptr;
        }
        if (!_instance) {
            engine::GameObject* go = engine::GameObject::Create(T::kTypeName);
            T* made = go->AddComponent<T>();  // its creation step registers it
            if (!_instance && !_destroyed) _instance = made;
            engine::SceneManager::DontDestroyOnLoad(go);
        }
        return _instance.get();
    }
    static bool IsDestroyed() { return _destroyed; }
    /// Tests only: forgets the instance and the destroyed flag, as a new process would.
    static void ResetForTests() {
        _instance.reset();
        _destroyed = false;
    }

    // The creation step: the first one becomes the instance; any later one removes itself
    // (the component, not its object).
    void Awake() override {
        if (!_instance && !_destroyed) {
            _instance = static_cast<T*>(this);
            return;
        }
        if (_instance.get() != this) engine::Destroy(this);
    }
    void OnDestroy() override {
        if (_instance.get() == this) {
            _destroyed = true;
            _instance.reset();
        }
    }

private:
    static inline engine::Ref<T> _instance;
    static inline bool _destroyed = false;
};
