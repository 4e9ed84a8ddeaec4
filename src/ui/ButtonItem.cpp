/*
 * Swaps the free-use count and the ad badge, and reads the type back from the badge's own active
 * flag, so a missing badge counts as free.
 */
#include "ui/ButtonItem.h"

void ButtonItem::ChangeToAdType() {
    if (auto* count = itemCount.get()) count->gameObject().SetActive(false);
    if (auto* icon = adIcon.get()) icon->SetActive(true);
}

void ButtonItem::ChangeToFreeType() {
    if (auto* count = itemCount.get()) count->gameObject().SetActive(true);
    if (auto* icon = adIcon.get()) icon->SetActive(false);
}

bool ButtonItem::IsAdType() const {
    const auto* icon = adIcon.get();
    return icon && icon->activeSelf();
}
