#pragma once
// A record declares its stored members once, as a table of (key, member) in stored order; the
// one writer and the one reader below walk that table. Writing keeps the table's order (the
// stored texts stay byte for byte what they were). Reading keeps the rules of json_fields: a
// missing member leaves the field alone, a member of the wrong type leaves it alone and adds a
// problem.
//
// A member type is stored through Codec<T>: Write(value) -> JSON, Read(object, key, field,
// problems). The plain ones are here; a record with a type of its own specialises Codec for it.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "data/JsonFields.h"
#include "data/RecordText.h"
#include "engine/core/Json.h"

namespace record_fields {

using Problems = json_fields::Problems;

/// One stored member.
template <class R, class T>
struct Field {
    const char* key;
    T R::*member;
};

/// A member that is itself an object with a table of its own; `fields` is that table.
template <class R, class T, class Table>
struct Section {
    const char* key;
    T R::*member;
    Table fields;
};

// Spelled out: not every compiler deduces an aggregate's arguments by itself yet.
template <class R, class T>
Field(const char*, T R::*) -> Field<R, T>;
template <class R, class T, class Table>
Section(const char*, T R::*, Table) -> Section<R, T, Table>;

template <class T>
struct Codec {
    static engine::Json Write(const T& value) { return value; }
    static void Read(const engine::Json& obj, const char* key, T& field, Problems& problems) {
        json_fields::Read(obj, key, field, problems);
    }
};

/// Maps of ids to ints store their ids as decimal member names; read entries join the map.
template <>
struct Codec<std::map<int, int>> {
    static engine::Json Write(const std::map<int, int>& map) { return json_fields::WriteIntMap(map); }
    static void Read(const engine::Json& obj, const char* key, std::map<int, int>& map, Problems& problems) {
        json_fields::ReadIntMap(obj, key, map, problems);
    }
};

/// Date-times are ISO 8601 texts.
template <>
struct Codec<DateTime> {
    static engine::Json Write(const DateTime& value) { return value.ToIso8601(); }
    static void Read(const engine::Json& obj, const char* key, DateTime& field, Problems& problems) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        std::optional<DateTime> parsed;
        if (it->is_string()) parsed = DateTime::Parse(it->get_ref<const std::string&>());
        if (parsed) field = *parsed;
        else problems.push_back(std::string("member \"") + key + "\" is not an ISO 8601 date-time: " + it->dump());
    }
};

template <class R, class... F>
engine::Json ToJson(const R& record, const std::tuple<F...>& table);
template <class R, class... F>
void FromJson(const engine::Json& obj, R& record, const std::tuple<F...>& table, Problems& problems);

namespace detail {

// Derived types (an AdUnlockCount is a map of ids to ints) are stored as their base.
template <class T>
using Stored = std::conditional_t<std::is_base_of_v<std::map<int, int>, T>, std::map<int, int>, T>;

template <class R, class T>
void WriteOne(engine::Json& out, const R& record, const Field<R, T>& f) {
    out[f.key] = Codec<Stored<T>>::Write(record.*f.member);
}
template <class R, class T, class Table>
void WriteOne(engine::Json& out, const R& record, const Section<R, T, Table>& s) {
    out[s.key] = ToJson(record.*s.member, s.fields);
}

template <class R, class T>
void ReadOne(const engine::Json& obj, R& record, const Field<R, T>& f, Problems& problems) {
    Codec<Stored<T>>::Read(obj, f.key, static_cast<Stored<T>&>(record.*f.member), problems);
}
template <class R, class T, class Table>
void ReadOne(const engine::Json& obj, R& record, const Section<R, T, Table>& s, Problems& problems) {
    auto it = obj.find(s.key);
    if (it == obj.end()) return;
    if (!it->is_object()) {
        problems.push_back(std::string("member \"") + s.key + "\" is not an object");
        return;
    }
    FromJson(*it, record.*s.member, s.fields, problems);
}

}  // namespace detail

/// The record's members as one JSON object, in table order.
template <class R, class... F>
engine::Json ToJson(const R& record, const std::tuple<F...>& table) {
    engine::Json out = engine::Json::object();
    std::apply([&](const auto&... f) { (detail::WriteOne(out, record, f), ...); }, table);
    return out;
}

/// Reads every member of the table present in `obj` (a JSON object) into `record`.
template <class R, class... F>
void FromJson(const engine::Json& obj, R& record, const std::tuple<F...>& table, Problems& problems) {
    std::apply([&](const auto&... f) { (detail::ReadOne(obj, record, f, problems), ...); }, table);
}

/// A player record from its stored text: the defaults, then every member present; nothing when
/// the text is not a JSON object. What could not be read is added to `problems`.
template <class R, class... F>
std::optional<R> Parse(std::string_view text, std::vector<std::string>* problems, const std::tuple<F...>& table) {
    auto obj = record_text::ParseObject(text, problems);
    if (!obj) return std::nullopt;
    R record;
    Problems found;
    FromJson(*obj, record, table, found);
    record_text::Report(std::move(found), problems);
    return record;
}

}  // namespace record_fields
