#pragma once
// Picks the record a stored selection names, soundly: a selection outside the list is logged
// and falls back to record 0, which every player owns.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Puzzle {

template <class T>
const T* SelectSkin(const std::vector<T>& list, int selected, const char* catalogue) {
    if (selected >= 0 && selected < static_cast<int>(list.size())) return &list[static_cast<size_t>(selected)];
    engine::Log::Error(fmt::format("{}: no skin {} of {}", catalogue, selected, list.size()));
    return list.empty() ? nullptr : &list.front();
}

}  // namespace Puzzle
