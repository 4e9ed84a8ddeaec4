#pragma once
// A snapshot of the running game for automation (`dump FILE`): a JSON object whose members are
// contributed by providers, each under its own key ("board", "tutorial", "ads", ...). Any folder
// may add one; the app collects them. A provider runs on the main thread when a dump is taken
// and returns the value of its member (null leaves the member out).
#include <functional>
#include <string>

#include "engine/core/Json.h"

namespace engine {

class StateDump {
public:
    using Provider = std::function<Json()>;
    /// Adds (or replaces) the provider of a member; returns an id for Remove.
    static int Add(const std::string& key, Provider provider);
    /// Removes that provider, if it is still the one for its key.
    static void Remove(int id);
    /// Every member, by key.
    static Json Collect();
    /// A rectangle as the snapshot writes one: [x, y, width, height] in pixels, (x, y) its
    /// bottom-left corner, to a hundredth of a pixel.
    static Json RectValue(float x, float y, float width, float height);
};

}  // namespace engine
