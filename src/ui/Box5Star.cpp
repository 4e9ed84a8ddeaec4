/*
 * Numbers the stars from 1 and turns a press on one into a rating: stars up to it light, later
 * ones go dark, and the lit ones are recounted from zero, so pressing a lower star lowers the
 * rating.
 */
#include "ui/Box5Star.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Box5Star::Start() {
    for (std::size_t i = 0; i < ArrStar.size(); ++i) InitStar(ArrStar[i].get(), static_cast<int>(i) + 1);
}

void Box5Star::InitStar(StarRate* star, int id) {
    if (!star) return;
    star->StarID = id;
    auto* button = star->button();
    if (!button) return;
    engine::Ref<Box5Star> self(this);
    button->onClick.AddListener(*this, [self, id] {
        engine::Log::Info(fmt::format("Star Change: {}", id));
        if (auto* box = self.get()) box->HandleRating(id);
    });
}

void Box5Star::HandleRating(int id) {
    _numStarRate = 0;
    for (std::size_t i = 0; i < ArrStar.size(); ++i) {
        auto* star = ArrStar[i].get();
        if (!star) continue;
        // With id 3, indices 0 to 2 light and the rest go dark; null slots are skipped and not
        // counted.
        if (static_cast<int>(i) < id) {
            star->SetActive();
            ++_numStarRate;
        } else {
            star->SetDisable();
        }
    }
}

void Box5Star::Reset() {
    _numStarRate = 0;
    for (const auto& star : ArrStar)
        if (auto* s = star.get()) s->SetDisable();
}
