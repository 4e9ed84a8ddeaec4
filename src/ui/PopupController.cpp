#include "ui/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/MainController.h"

void PopupController::Awake() {
    BaseController::Awake();
    if (auto* main = MainController()) main->Popup = this;
}

void PopupController::Start() { engine::SceneManager::DontDestroyOnLoad(&gameObject()); }

void PopupController::HideAll() {
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto& popup = transform().GetChild(i)->gameObject(); popup.activeSelf()) popup.SetActive(false);
}
