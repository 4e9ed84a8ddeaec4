/*
 * Maps C++ record types to run-time descriptions that a sheet reader can use without knowing the
 * type. RecordClassBuilder takes member pointers, derives each cell type through TypeOf, and wraps
 * FromValue in a setter that hides the record type behind SheetRecord. The finished RecordClass
 * goes into the registry under its name, from where a reader creates records and assigns converted
 * cells. A class has to be registered before it is looked up, since Find gives null for a name it
 * does not hold.
 */
#pragma once
// Record classes by name, so a sheet descriptor can name its target class as text. A record
// class lists its members (properties first, then fields, each in declared order) with their
// cell types and how a converted value is stored; the reader fills records through this.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "levels/sheetdata/SheetRecord.h"
#include "levels/sheetdata/CellType.h"

namespace Puzzle {

struct RecordMember {
    std::string name;
    // Tells the converter what to produce; it has to match what assign expects, so the builder
    // derives both from the same member type.
    CellType type;
    /// Stores a converted value; nothing resets the member to its type's default.
    std::function<void(SheetRecord&, const std::optional<CellValue>&)> assign;
};

struct RecordClass {
    std::string name;
    // Makes a fresh default record; members whose column is absent keep the values it starts with.
    std::function<std::unique_ptr<SheetRecord>()> create;
    std::vector<RecordMember> properties;
    std::vector<RecordMember> fields;
};

class RecordClassRegistry {
public:
    static RecordClassRegistry& Instance();
    /// Adds or replaces the class under its name.
    void Register(RecordClass recordClass);
    /// Null for an unknown name.
    std::shared_ptr<const RecordClass> Find(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const RecordClass>, std::less<>> classes_;
};

/// Enumerations a record uses specialise this with their member names (value = position).
template <class E>
struct RecordEnumNames;

namespace detail {

template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using element = E; };
template <class M> struct IsOptional : std::false_type {};
template <class E> struct IsOptional<std::optional<E>> : std::true_type { using inner = E; };

// Chosen at compile time, with wrappers peeled off recursively: an optional is described as its
// inner type, and a vector of int32 becomes a List whose element is Int32. A type that matches no
// branch becomes Other, and an enumeration without a RecordEnumNames specialisation does not
// compile.
template <class M>
CellType TypeOf() {
    using K = CellType::Kind;
    if constexpr (IsOptional<M>::value) return TypeOf<typename IsOptional<M>::inner>();
    else if constexpr (std::is_same_v<M, std::string>) return CellType::Of(K::Text);
    else if constexpr (std::is_same_v<M, bool>) return CellType::Of(K::Bool);
    else if constexpr (std::is_same_v<M, std::int16_t>) return CellType::Of(K::Int16);
    else if constexpr (std::is_same_v<M, std::int32_t>) return CellType::Of(K::Int32);
    else if constexpr (std::is_same_v<M, std::int64_t>) return CellType::Of(K::Int64);
    else if constexpr (std::is_same_v<M, std::uint16_t>) return CellType::Of(K::UInt16);
    else if constexpr (std::is_same_v<M, std::uint32_t>) return CellType::Of(K::UInt32);
    else if constexpr (std::is_same_v<M, std::uint64_t>) return CellType::Of(K::UInt64);
    else if constexpr (std::is_same_v<M, float>) return CellType::Of(K::Float);
    else if constexpr (std::is_same_v<M, double>) return CellType::Of(K::Double);
    else if constexpr (std::is_enum_v<M>) return CellType::EnumOf(RecordEnumNames<M>::names());
    else if constexpr (IsVector<M>::value) return CellType::ListOf(TypeOf<typename IsVector<M>::element>());
    else return CellType::Of(K::Other);
}

// The counterpart of TypeOf: unpacks a converted value into the member's own type. When the
// variant holds an alternative the member cannot take, the result is the type's default, not an
// error.
template <class M>
M FromValue(const CellValue& value) {
    if constexpr (IsOptional<M>::value) {
        // The optional made here always holds something; the empty one comes from the setter, when
        // there was no converted value at all.
        return M{FromValue<typename IsOptional<M>::inner>(value)};
    } else if constexpr (IsVector<M>::value) {
        M out;
        if (const auto* list = std::get_if<CellValue::List>(&value.v))
            for (const auto& item : *list) out.push_back(FromValue<typename IsVector<M>::element>(item));
        return out;
    } else if constexpr (std::is_same_v<M, std::string>) {
        const auto* s = std::get_if<std::string>(&value.v);
        return s ? *s : std::string{};
    } else if constexpr (std::is_same_v<M, bool>) {
        const auto* b = std::get_if<bool>(&value.v);
        return b ? *b : false;
    } else if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
        // Integers arrive as 64 bits whatever the member's width, and enumerations as their
        // number, so 2 becomes the enumerator whose value is 2.
        if (const auto* i = std::get_if<std::int64_t>(&value.v)) return static_cast<M>(*i);
        if (const auto* u = std::get_if<std::uint64_t>(&value.v)) return static_cast<M>(*u);
        if (const auto* d = std::get_if<double>(&value.v)) {
            // A real is taken by floating-point members alone; for an int member 2.5 falls through
            // to the default and gives 0, not 2.
            if constexpr (std::is_floating_point_v<M>) return static_cast<M>(*d);
        }
        return M{};
    } else {
        return M{};
    }
}

}  // namespace detail

/// Describes record class T (derived from SheetRecord, default-constructible) member by member.
template <class T>
    requires std::derived_from<T, SheetRecord> && std::default_initializable<T>
class RecordClassBuilder {
public:
    // The name given here is the registry key, so it must equal the target class text in the sheet
    // descriptor.
    explicit RecordClassBuilder(std::string name) {
        class_.name = std::move(name);
        class_.create = [] { return std::make_unique<T>(); };
    }
    template <class M>
    RecordClassBuilder& Property(std::string name, M T::*member) {
        class_.properties.push_back(Member(std::move(name), member));
        return *this;
    }
    template <class M>
    RecordClassBuilder& Field(std::string name, M T::*member) {
        class_.fields.push_back(Member(std::move(name), member));
        return *this;
    }
    RecordClass Build() const { return class_; }
    // Stores a copy, so the builder can be extended and registered again; the later registration
    // replaces the earlier one.
    void Register() const { RecordClassRegistry::Instance().Register(class_); }

private:
    template <class M>
    static RecordMember Member(std::string name, M T::*member) {
        return RecordMember{std::move(name), detail::TypeOf<M>(),
                         [member](SheetRecord& object, const std::optional<CellValue>& value) {
                             // The cast is unchecked: the object must come from the create
                             // function of the same record class, as it does when the reader takes
                             // both from one descriptor.
                             auto& record = static_cast<T&>(object);
                             record.*member = value ? detail::FromValue<M>(*value) : M{};
                         }};
    }
    RecordClass class_;
};

}  // namespace Puzzle
