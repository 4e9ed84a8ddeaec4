#pragma once
// JSON through nlohmann-json. Json keeps members in insertion order, which is what stored
// records and assets are written in.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
