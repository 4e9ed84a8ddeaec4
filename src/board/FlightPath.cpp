#include "board/FlightPath.h"

#include <algorithm>
#include <cmath>

namespace Puzzle {

namespace {

float Length(engine::Vec3 a, engine::Vec3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

engine::Vec3 Lerp3(engine::Vec3 a, engine::Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

FlightPath FlightPath::ByLane(engine::Vec3 from, engine::Vec3 to, float laneX) {
    // The corners of the way: off the perch towards the lane, along it, across to above the
    // slot, down onto it. Corners that coincide (a flight at one height) fall away.
    const engine::Vec3 corners[] = {from,
                                    {laneX, from.y + LIFT, from.z},
                                    {laneX, to.y + LIFT, to.z},
                                    {to.x, to.y + LIFT, to.z},
                                    to};
    // At most the two ends and seven points a corner: no allocation for a flight.
    std::array<engine::Vec3, 2 + 3 * 7> way{};
    size_t count = 0;
    way[count++] = corners[0];
    constexpr int n = 5;
    for (int i = 1; i < n - 1; ++i) {
        const engine::Vec3 prev = corners[i - 1], at = corners[i], next = corners[i + 1];
        const float in = Length(prev, at), out = Length(at, next);
        const float r = std::min({CORNER, in / 2, out / 2});
        if (r <= 1e-4f) {
            way[count++] = at;
            continue;
        }
        // A quadratic curve from r before the corner to r after it, the corner its control.
        const engine::Vec3 a = Lerp3(at, prev, r / in), b = Lerp3(at, next, r / out);
        constexpr int steps = 6;
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / steps, u = 1 - t;
            way[count++] = {u * u * a.x + 2 * u * t * at.x + t * t * b.x, u * u * a.y + 2 * u * t * at.y + t * t * b.y,
                            u * u * a.z + 2 * u * t * at.z + t * t * b.z};
        }
    }
    way[count++] = corners[n - 1];

    // Evenly spaced along the way.
    std::array<float, way.size()> length{};
    for (size_t i = 1; i < count; ++i) length[i] = length[i - 1] + Length(way[i - 1], way[i]);
    FlightPath path;
    const float total = length[count - 1];
    size_t seg = 1;
    for (int i = 0; i < POINTS; ++i) {
        const float want = total * static_cast<float>(i) / (POINTS - 1);
        while (seg + 1 < count && length[seg] < want) ++seg;
        const float span = length[seg] - length[seg - 1];
        const float t = span > 0 ? std::clamp((want - length[seg - 1]) / span, 0.f, 1.f) : 1.f;
        path._points[static_cast<size_t>(i)] = total > 0 ? Lerp3(way[seg - 1], way[seg], t) : from;
    }
    path._points.back() = to;
    return path;
}

engine::Vec3 FlightPath::At(float progress) const {
    const float x = std::clamp(progress, 0.f, 1.f) * (POINTS - 1);
    const int i = std::min(static_cast<int>(x), POINTS - 2);
    return Lerp3(_points[static_cast<size_t>(i)], _points[static_cast<size_t>(i + 1)], x - static_cast<float>(i));
}

}  // namespace Puzzle
