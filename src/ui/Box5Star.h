#pragma once
// The rate popup's five-star picker: tapping star N lights stars 1 to N.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/StarRate.h"

class Box5Star : public engine::Component {
public:
    /// In display order.
    std::vector<engine::Ref<StarRate>> ArrStar;

    void Start() override;
    /// Gives the star its id and makes its press pick that many stars.
    void InitStar(StarRate* star, int id);
    void HandleRating(int id);
    int GetNumStar() const { return _numStarRate; }
    /// Every star unlit, count 0.
    void Reset();

private:
    int _numStarRate = 0;
};
