#pragma once
// The one table of the values remote configuration may change: for each its remote key, where
// it lives, its type (the holder's), its default and who reads it. The remote defaults are made
// from it and the fetched values are written through it; no other file names a remote key.
//
// Two groups, read one after the other: the general group (the ad and rating frequencies of
// IntegrationValues::RemoteConfig and the switches of ConfigGame) and the game group (GameConfig's
// tuning). Within a group the keys are read in table order, and the first key whose text does
// not parse is logged with its error; it and the keys after it in its group keep their values.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/firebase/RemoteConfig.h"

namespace Consts {
class GameConfig;
}

namespace remote_values {

enum class Group { General, Game };

/// The default a key is registered with.
enum class Default {
    Holder,  // the holder's value when the defaults are made
    Empty,   // 0, false or the empty text, whatever the holder holds
};

struct Entry {
    /// Where the value lives: a class-wide holder, or a field of the game's GameConfig. An int
    /// arrives as a 64-bit remote value and keeps its low 32 bits; a text replaces the field only
    /// when it is not empty; the rule map is read from a JSON object text.
    using Holder = std::variant<int*, bool*, int Consts::GameConfig::*, bool Consts::GameConfig::*,
                                std::string Consts::GameConfig::*, std::map<int, int> Consts::GameConfig::*>;
    const char* key;
    Group group;
    Holder holder;
    Default byDefault;
    /// Who reads the value (for the reader of this table).
    const char* readers;
};

/// Every entry, the general group first, each group in reading order.
std::span<const Entry> Table();

/// A remote 64-bit integer as an int holder keeps it: the low 32 bits.
inline int ToInt32(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

/// The branch-selection rules' remote text: a JSON object of decimal rule numbers to integers.
/// Nothing (and the reason in `error`) for any other text.
std::optional<std::map<int, int>> ParseTimeConfig(std::string_view text, std::string* error = nullptr);

/// The keys of one group with their defaults, in table order (`game` gives the game group's
/// current values).
firebase::remote_config::ConfigDefaults Defaults(Group group, const Consts::GameConfig& game);
/// Reads the keys of one group in order into their holders; the first key that fails is logged
/// with its error and it and the rest of the group keep their values. False on a failure.
bool Apply(Group group, const firebase::remote_config::FirebaseRemoteConfig& remote, Consts::GameConfig& game);

}  // namespace remote_values
