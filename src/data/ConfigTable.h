#pragma once
// The one table of the game's configuration values: for each its stored name, where it comes
// from, its field of GameConfig (whose type is the value's type and whose initialiser is its
// built-in default), its remote key with the default it is registered with, and who reads it.
// The packaged tuning file and the build switches are read (and the tuning file written) through
// it, the remote defaults are made from it and the fetched values are written through it; no
// other file names a remote key.
//
// Remote keys come in two groups, read one after the other: the general group (the ad and
// rating frequencies and the switches) and the game group (the tuning). Within a group the keys
// are read in the order of their `step`; the first key whose text does not parse is logged with
// its error, and it and the keys after it in its group keep their values.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "data/GameConfig.h"
#include "sdk/firebase/RemoteConfig.h"

namespace config_table {

/// Where a value is read from at start.
enum class Source {
    Tuning,       // assets/GameConfig.json, read and written in table order
    Switches,     // assets/ConfigGame.json
    Integration,  // the integration settings asset, copied at start by IntegrationSettingManager
};

enum class Group { None, General, Game };

/// The default a remote key is registered with.
enum class Default {
    Holder,  // the field's value when the defaults are made
    Empty,   // 0, false or the empty text, whatever the field holds
};

struct Remote {
    const char* key = nullptr;
    Group group = Group::None;
    /// Reading position within the group, from 1.
    int step = 0;
    Default byDefault = Default::Holder;
};

struct Value {
    using C = Consts::GameConfig;
    /// An int arrives as a 64-bit remote value and keeps its low 32 bits; a remote text replaces
    /// the field only when it is not empty; the rule map is read from a JSON object text.
    using Field = std::variant<int C::*, bool C::*, std::string C::*, std::map<int, int> C::*,
                               Consts::UnlockRequirementDictionary C::*>;
    /// The member name in its source file.
    const char* name;
    Source source;
    Field field;
    Remote remote;
    /// Who reads the value (for the reader of this table).
    const char* readers;
};

/// Every value: the tuning file's members in stored order, then the switches, then the
/// integration values.
std::span<const Value> Table();

/// A remote 64-bit integer as an int field keeps it: the low 32 bits.
inline int ToInt32(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

/// The branch-selection rules' remote text: a JSON object of decimal rule numbers to integers.
/// Nothing (and the reason in `error`) for any other text.
std::optional<std::map<int, int>> ParseTimeConfig(std::string_view text, std::string* error = nullptr);

/// The values of one source file read from its JSON object: a missing member leaves the field
/// alone, a member of the wrong type leaves it alone and adds a problem.
void Read(Source source, const engine::Json& json, Consts::GameConfig& config, std::vector<std::string>& problems);
/// The values of one source file as its JSON object, in table order.
engine::Json Write(Source source, const Consts::GameConfig& config);

/// The keys of one group with their defaults, in reading order (`config` gives the current
/// values).
firebase::remote_config::ConfigDefaults Defaults(Group group, const Consts::GameConfig& config);
/// Reads the keys of one group in order into their fields; the first key that fails is logged
/// with its error and it and the rest of the group keep their values. False on a failure.
bool Apply(Group group, const firebase::remote_config::FirebaseRemoteConfig& remote, Consts::GameConfig& config);

}  // namespace config_table
