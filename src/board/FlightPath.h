#pragma once
// The way a bird flies from one branch to another across the board: it leaves its perch inward,
// rising a little, follows the open lane between the two columns up or down to the height of
// the branch it goes to, crosses to the slot just above the branch and settles onto it. On
// that way it passes no other branch's perched birds: a column's birds stand outward of the
// slot being filled, and the lane is wider than a bird. The corners are rounded; the path is
// kept as points evenly spaced along it, so a flight's progress is its share of the way.
#include <array>

#include "engine/core/Math.h"

namespace Puzzle {

class FlightPath {
public:
    static constexpr int POINTS = 33;
    /// How far above the branches the bird travels, world units.
    static constexpr float LIFT = 0.25f;
    /// The radius of the rounded corners, world units.
    static constexpr float CORNER = 0.3f;

    /// The way from `from` to `to` (world points, a bird's feet) by the lane at world x `laneX`.
    static FlightPath ByLane(engine::Vec3 from, engine::Vec3 to, float laneX);

    /// The point at `progress` (0 = start, 1 = end) of the way, linear between the kept points.
    engine::Vec3 At(float progress) const;
    /// The same way with every point mapped by `map` (into a slot's space, say).
    template <class Map>
    FlightPath Mapped(const Map& map) const {
        FlightPath out;
        for (int i = 0; i < POINTS; ++i) out._points[static_cast<size_t>(i)] = map(_points[static_cast<size_t>(i)]);
        return out;
    }
    const std::array<engine::Vec3, POINTS>& points() const { return _points; }

private:
    std::array<engine::Vec3, POINTS> _points{};
};

}  // namespace Puzzle
