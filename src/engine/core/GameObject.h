#pragma once
// The object model: objects, their transforms and their components, which own and know each
// other; Transform.h and Component.h name this header.
//
// A GameObject is a named node of the scene: a transform, an active flag and components. It is
// owned by its parent transform, or by its scene when it is a root. Destroy() is deferred to the
// end of the frame; everything else happens at once.
//
// A Transform is the position, rotation and scale of its object relative to the parent, and the
// hierarchy itself: a transform owns its children's objects in sibling order (sibling 0 first).
//
// A Component is behaviour attached to an object. The engine calls its hooks in this order:
//   Awake      once, when the object is first active (after the whole template or scene exists)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (for a scene: after every object's Awake)
//   Update     every frame while active and enabled; then LateUpdate
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, at destruction (only when Awake ran)
// OnApplicationPause(bool) and OnApplicationQuit reach every live component.
// Routines started by a component end with it, and when its object is deactivated.
//
// Destruction (queued by Destroy and run at the end of the frame, or at once by
// Runtime::DestroyImmediate) runs parent first: for each component of the object in the order added,
// OnDisable (if it was enabled) then OnDestroy (if Awake ran), and its routines end; then the
// same for each child in sibling order, depth first. Memory is freed only after every hook of
// the tree has run, so a parent's OnDestroy still finds its children whole, not yet told.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Rotation about z in degrees.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// Product of the scales up the chain, signs kept (mirroring survives).
    Vec3 lossyScale() const;

    Affine2 localMatrix() const;
    Affine2 localToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    /// Moves the object under a new parent (null: the scene root). With worldPositionStays the
    /// world position, rotation and scale are kept, otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Runs the routine at once up to its first wait; it then resumes from the frame loop.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left as they are, Update and LateUpdate tell the frame loop they do nothing, and it
    // stops calling them (most components have neither). An override never calls these.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Object pool hooks: taken from and returned to a pool.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and no OnDisable since
    bool destroyed_ = false;
    bool updates_ = true;      // Update is overridden, as far as the frame loop knows
    bool lateUpdates_ = true;  // LateUpdate likewise
};

class GameObject final : public Object {
public:
    /// Makes an object under `parent`, or a root of the scene being built (else the active one).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform_.childCount(); ++i)
            if (auto* t = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Identity of the template this object was built from (0: none); pools key on it.
    std::uint64_t templateId() const { return templateId_; }
    void SetTemplateId(std::uint64_t id) { templateId_ = id; }
    /// True once Destroy was asked for; the object still exists until the frame ends.
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    static bool IsDestroyed(const Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (int i = 0; i < transform_.childCount(); ++i)
            transform_.GetChild(i)->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // set on roots only; children ask their root
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    std::uint64_t templateId_ = 0;
};

/// Queues the object (with its children) or component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
