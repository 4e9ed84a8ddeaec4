#include "ui/PopupController.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "flow/MainController.h"
#include "ui/PopupBase.h"

void PopupController::Awake() {
    BaseController::Awake();
    if (auto* main = MainController()) main->Popup = this;
}

void PopupController::Start() { engine::SceneManager::DontDestroyOnLoad(&gameObject()); }

void PopupController::HideAll() {
    for (auto* popup : gameObject().GetComponentsInChildren<PopupBase>(true))
        if (popup->gameObject().activeSelf()) popup->gameObject().SetActive(false);
}
