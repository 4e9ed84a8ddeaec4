#pragma once
// Base of every controller and popup: class-wide access to the application controller and a
// few null-safe helpers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/core/Template.h"

class IMainController;
class BaseController;

/// Marks the application controller among the live objects, so that
/// BaseController::MainController() finds it knowing its type by name only. IMainController is
/// the one implementation.
class MainControllerMark {
public:
    virtual ~MainControllerMark() = default;
    virtual IMainController& mainController() = 0;
    virtual BaseController& controllerObject() = 0;
};

class BaseController : public engine::Component {
public:
    /// False from creation, true once the object has been destroyed.
    bool IsDestroyed = false;

    void Awake() override { IsDestroyed = false; }
    void OnDestroy() override { IsDestroyed = true; }

    /// The application controller's services: the cached one while it lives, else the one among
    /// the live objects (inactive included), cached. Null when the scene runs without one.
    static IMainController* MainController();

    // Null-safe invocation.
    static void InvokeAction(const std::function<void()>& action) {
        if (action) action();
    }
    static void InvokeAction(const std::vector<std::function<void()>>* actions) {
        if (!actions) return;
        for (const auto& a : *actions)
            if (a) a();
    }
    static void InvokeAction(const std::vector<std::function<void()>>& actions) { InvokeAction(&actions); }
    template <class A>
    static void InvokeAction(const std::function<void(A)>& action, const A& arg) {
        if (action) action(arg);
    }
    template <class A>
    static void InvokeAction(const std::vector<std::function<void(A)>>* actions, const A& arg) {
        if (!actions) return;
        for (const auto& a : *actions)
            if (a) a(arg);
    }
    template <class A>
    static void InvokeAction(const std::vector<std::function<void(A)>>& actions, const A& arg) {
        InvokeAction(&actions, arg);
    }

    /// An image of the packaged resources by path.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);

    /// Templates reachable by resource path (the flying gem icon, popups made on demand).
    static void RegisterTemplate(const std::string& path, engine::Template tmpl);
    /// A new object from the template stored under the path; null (logged) when there is none.
    static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const std::string& path, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Instantiate(path, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }

    /// Destroys every child of the parent (at the end of the frame, as every destruction).
    static void RemoveAllChildren(engine::Transform* parent);

    /// The object as JSON text (types with an engine::Json conversion).
    template <class T>
    static std::string SerializeObject(const T& value) {
        return engine::Json(value).dump();
    }
    /// A deep copy through a JSON round trip.
    template <class T>
    static T CloneObject(const T& value) {
        return engine::Json::parse(SerializeObject(value)).template get<T>();
    }

    /// Every value of every inner map, outer order first; a null map does nothing.
    template <class K1, class K2, class V>
    static void ForEach(const std::map<K1, std::map<K2, V>>* dict, const std::function<void(const V&)>& action) {
        if (!dict || !action) return;
        for (const auto& [k, inner] : *dict)
            for (const auto& [k2, v] : inner) action(v);
    }

private:
    static inline engine::Ref<BaseController> _mainControllerObject;
    static inline IMainController* _mainController = nullptr;
    static std::map<std::string, engine::Template>& templates();
};
