#pragma once
// Scenes are built by code: a registered builder makes the scene's objects, then every Awake
// runs, then every Start. Loading a scene by name replaces the loaded ones, except objects
// marked DontDestroyOnLoad, which live in a scene of their own for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int i) const { return roots_[static_cast<size_t>(i)].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Transform;
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// A scene load in the background; the scene's objects are built when it activates.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    SceneManager();
    ~SceneManager();

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    /// Replaces every loaded scene by a new one built from its builder; false if unknown.
    static bool LoadScene(const std::string& name);
    /// Loads over a few frames; progress stops at 0.9 until allowSceneActivation is set.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// A fresh empty scene, made active (tests build their content by hand).
    static Scene& CreateScene(const std::string& name);
    static Scene* GetActiveScene();
    /// Moves a root object (or the root of the given one) into the persistent scene.
    static void DontDestroyOnLoad(GameObject* go);
    static Scene& persistentScene();

    /// Every loaded scene, persistent one last.
    std::vector<Scene*> loaded() const;
    Scene* buildTarget() const { return building_; }
    void Tick();  // advances background loads; once per frame
    void UnloadAll();

private:
    void Activate(const std::string& name);
    std::map<std::string, Builder>& builders();
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
};

/// Every live object in every loaded scene, depth first.
void ForEachObject(const std::function<void(GameObject&)>& fn);

/// The first component of type T among the live objects of all loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (found || go.pendingDestroy() || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject([&](GameObject& go) {
        if (go.pendingDestroy() || (!includeInactive && !go.activeInHierarchy())) return;
        for (auto* c : go.GetComponents<T>()) out.push_back(c);
    });
    return out;
}
GameObject* FindGameObject(const std::string& name, bool includeInactive = false);

}  // namespace engine
