#pragma once

namespace Components {

/// How a shop item is unlocked.
enum class UnlockType { Gold = 0, Video = 1 };

}  // namespace Components
