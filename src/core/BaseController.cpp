/*
 * Finds and caches the application controller, and keeps a table of templates by path that
 * RegisterTemplate must fill before Instantiate can use it. Both are static, shared by every
 * controller.
 */
#include "core/BaseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

IMainController* BaseController::MainController() {
    if (auto* cached = _mainControllerObject.get(); cached && !cached->gameObject().pendingDestroy())
        return _mainController;
    // The raw pointer is good only while the Ref is live, so both are dropped together; a search
    // that finds nothing leaves them null, and the next call looks again.
    _mainControllerObject.reset();
    _mainController = nullptr;
    if (!engine::Runtime::Exists()) return nullptr;
    if (auto* found = engine::FindObjectOfType<MainControllerMark>(true)) {
        _mainControllerObject = &found->controllerObject();
        _mainController = &found->mainController();
    }
    return _mainController;
}

std::shared_ptr<engine::Sprite> BaseController::LoadSprite(const std::string& path) {
    return engine::Sprites::Load(path);
}

std::map<std::string, engine::Template>& BaseController::templates() {
    static std::map<std::string, engine::Template> all;
    return all;
}

void BaseController::RegisterTemplate(const std::string& path, engine::Template tmpl) {
    templates()[path] = std::move(tmpl);
}

engine::GameObject* BaseController::Instantiate(const std::string& path, engine::Transform* parent) {
    auto it = templates().find(path);
    // A path registered with an empty template counts as missing.
    if (it == templates().end() || !it->second) {
        engine::Log::Error("No template at " + path);
        return nullptr;
    }
    return it->second.Instantiate(parent);
}

void BaseController::RemoveAllChildren(engine::Transform* parent) {
    if (!parent) return;
    // Counting down keeps the indices still to visit valid even if a child leaves the list.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(&parent->GetChild(i)->gameObject());
}
