/*
 * Lights a star by switching its first child's object on or off. That active state is the only
 * record, so IsLit reads it back and is false without an image.
 */
#include "ui/StarRate.h"

#include "engine/core/GameObject.h"

void StarRate::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (transform().childCount() > 0) _starLight = transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
}

void StarRate::SetActive() {
    if (auto* light = _starLight.get()) light->gameObject().SetActive(true);
}

void StarRate::SetDisable() {
    if (auto* light = _starLight.get()) light->gameObject().SetActive(false);
}

bool StarRate::IsLit() const {
    auto* light = _starLight.get();
    return light && light->gameObject().activeSelf();
}
