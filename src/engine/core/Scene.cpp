/*
 * Owns the loaded scenes and swaps them, and searches their object trees. A load by name looks up
 * a registered builder, destroys the old scenes' roots, lets the builder fill a new scene and then
 * runs the Start hooks. LoadScene does this at once, while LoadSceneAsync queues an operation that
 * Tick advances once per frame. The persistent scene is kept apart from the list, so its objects
 * outlive a load and go only with UnloadAll.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Scene::~Scene() = default;

// A snapshot of borrowed pointers; the scene keeps ownership.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

std::map<std::string, SceneManager::Builder>& SceneManager::builders() {
    // Builders are registered once per process, whichever runtime is current.
    static std::map<std::string, Builder> registry;
    return registry;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    // Goes through World::Get(), so a world must be current although the registry is shared.
    // Registering a name again replaces its builder.
    World::Get().scenes().builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return World::Get().scenes().builders().count(name) > 0;
}

// Adds a scene and makes it active without unloading the others.
Scene& SceneManager::CreateScene(const std::string& name) {
    auto& sm = World::Get().scenes();
    sm.scenes_.push_back(std::make_unique<Scene>(name));
    sm.active_ = sm.scenes_.back().get();
    return *sm.active_;
}

Scene* SceneManager::GetActiveScene() {
    auto& sm = World::Get().scenes();
    if (!sm.active_) CreateScene("Untitled");
    return sm.active_;
}

Scene& SceneManager::persistentScene() { return *World::Get().scenes().persistent_; }

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Roots are what a scene owns, so passing a child moves its whole tree.
    GameObject* root = go;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    Scene* from = root->scene();
    Scene* to = World::Get().scenes().persistent_.get();
    if (!from || from == to) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& o) { return o.get() == root; });
    if (it == from->roots_.end()) return;
    // Ownership moves without destroying anything, so no lifecycle hooks run.
    auto owned = std::move(*it);
    from->roots_.erase(it);
    root->scene_ = to;
    to->roots_.push_back(std::move(owned));
}

std::vector<Scene*> SceneManager::loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void SceneManager::UnloadAll() {
    World& rt = World::Get();
    // Includes the persistent scene. The last root is read afresh each time because destroy hooks
    // may change the list.
    for (auto* scene : loaded()) {
        while (!scene->roots_.empty()) rt.DestroyImmediate(scene->roots_.back().get());
    }
    scenes_.clear();
    active_ = nullptr;
}

void SceneManager::Activate(const std::string& name) {
    World& rt = World::Get();
    // The old scenes go first: their objects see OnDisable/OnDestroy before the new ones wake.
    for (auto& scene : scenes_)
        while (!scene->roots_.empty()) rt.DestroyImmediate(scene->roots_.back().get());
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    {
        // The guard's scope closes before RunPendingStarts, so Start hooks run outside the build.
        World::BuildGuard guard;
        building_ = active_;
        // The name must be registered, because operator[] would insert an empty builder; LoadScene
        // and LoadSceneAsync check this first.
        builders()[name](*active_);
        building_ = nullptr;
    }
    rt.RunPendingStarts();
}

bool SceneManager::LoadScene(const std::string& name) {
    auto& sm = World::Get().scenes();
    if (!sm.builders().count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered");
        return false;
    }
    sm.Activate(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto& sm = World::Get().scenes();
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!sm.builders().count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not registered");
        // Marked done so that code waiting on the operation doesn't wait forever; done alone
        // therefore doesn't prove that the scene loaded.
        op->done_ = true;
        return op;
    }
    sm.loads_.push_back(op);
    return op;
}

void SceneManager::Tick() {
    // A background load reaches 0.9 over a few frames, then waits for permission to activate.
    if (loads_.empty()) return;
    // Loads are handled one at a time in request order, so one held back by allowSceneActivation
    // also holds those behind it.
    auto op = loads_.front();
    if (op->progress_ < 0.9f) {
        // From 0 this takes three ticks (0.3, 0.6, 0.9), and activation comes on the fourth at the
        // earliest. The min keeps progress at exactly 0.9f, so the test above ends.
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        return;
    }
    if (!op->allowSceneActivation) return;
    // Removed before activation, so hooks that request another load find a queue without this one;
    // op keeps the operation alive.
    loads_.erase(loads_.begin());
    Activate(op->scene_);
    op->progress_ = 1.0f;
    // Set after Activate returns, when the new scene's pending Start hooks have been run.
    op->done_ = true;
}

// Visits a parent before its children, inactive objects included. Counts are read again at each
// step, so children that fn adds are visited too.
void ForEachObject(const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        fn(go);
        for (int i = 0; i < go.transform().childCount(); ++i) walk(go.transform().GetChild(i)->gameObject());
    };
    for (Scene* scene : World::Get().scenes().loaded())
        for (int i = 0; i < scene->rootCount(); ++i) walk(*scene->GetRoot(i));
}

GameObject* FindGameObject(const std::string& name, bool includeInactive) {
    GameObject* found = nullptr;
    // The walk can't stop early, so found guards the first match. Objects in the persistent scene
    // come last.
    ForEachObject([&](GameObject& go) {
        if (!found && go.name() == name && !go.pendingDestroy() && (includeInactive || go.activeInHierarchy())) found = &go;
    });
    return found;
}

}  // namespace engine
