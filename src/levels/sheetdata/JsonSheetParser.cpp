/*
 * Parses the whole text, checks its overall shape, then turns each row of a described sheet into a
 * record of that sheet's target class. The record class supplies the factory and the member list,
 * the converter turns cell text into typed values, and Fill joins the two. The first failure
 * returns nothing, dropping the sheets already read, with the reason in the caller's error string
 * if one was given.
 */
#include "levels/sheetdata/JsonSheetParser.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/Json.h"

namespace Puzzle {

namespace {

bool IsIdName(std::string_view name) {
    return name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'i' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'd';
}

/// A cell as text: a string's contents, a number's (or bool's) written form; null is no text.
std::string CellText(const engine::Json& cell) {
    if (cell.is_string()) return cell.get_ref<const std::string&>();
    if (cell.is_null()) return {};
    return cell.dump();
}

// An exact name wins over another spelling of the id column. The result points into the row, so it
// is valid while the parsed document lives.
const engine::Json* FindCell(const engine::Json& row, const std::string& name, bool anyCase) {
    auto it = row.find(name);
    if (it != row.end()) return &*it;
    if (anyCase) {
        // The id column is matched in any letter case; every other column by its exact name.
        for (auto m = row.begin(); m != row.end(); ++m)
            if (IsIdName(m.key())) return &m.value();
    }
    return nullptr;
}

// A column absent from the row leaves its member as the record's constructor set it. A null cell
// is different: it goes to the converter as empty text, and whatever comes back is assigned.
void Fill(const CellConverter& converter, const std::vector<RecordMember>& members, const engine::Json& row,
          SheetRecord& record, std::string& id) {
    for (const auto& member : members) {
        bool idMember = IsIdName(member.name);
        const engine::Json* cell = FindCell(row, member.name, idMember);
        if (!cell) continue;
        auto value = converter.Convert(CellText(*cell), member.type);
        member.assign(record, value);
        // The id is the text of the converted value, not the raw cell. A value that did not
        // convert clears it, which sends the caller to the row position.
        if (idMember) id = value ? value->ToText() : std::string{};
    }
}

}  // namespace

std::optional<SheetData> JsonSheetParser::Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                                                 std::string_view szData, std::string* error) const {
    auto fail = [error](std::string why) -> std::optional<SheetData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!_converter) return fail("no converter");
    // Rows are three levels deep; anything far deeper is not sheet data and would only cost
    // stack when a nested cell is written out as text.
    if (!engine::JsonDepthWithin(szData, 64)) return fail("the data nests too deeply");
    auto root = engine::Json::parse(szData.begin(), szData.end(), nullptr, false);
    if (root.is_discarded()) return fail("the text is not JSON");
    if (!root.is_object()) return fail("the data is not a JSON object");
    // Members without a descriptor are checked too, so one stray non-array member fails the read
    // before any row is built.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!it.value().is_array()) return fail(fmt::format("member '{}' is not an array", it.key()));

    SheetData result;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const SheetSerializeDesc* desc = nullptr;
        for (const auto& d : sheetDesc)
            if (d.SheetName == it.key()) {
                desc = &d;
                break;
            }
        if (!desc || !desc->TargetType) continue;
        auto& rows = result.Sheet(desc->SheetName);
        const auto& array = it.value();
        for (std::size_t i = 0; i < array.size(); ++i) {
            const auto& row = array[i];
            if (!row.is_object()) return fail(fmt::format("row {} of sheet '{}' is not an object", i, desc->SheetName));
            std::unique_ptr<SheetRecord> record = desc->TargetType->create();
            std::string id;
            Fill(*_converter, desc->TargetType->properties, row, *record, id);
            // Fields come second, so an id found among them replaces one found among the
            // properties.
            Fill(*_converter, desc->TargetType->fields, row, *record, id);
            // Positions count from 0 and share one key space with written ids: if row 0 says "1"
            // and row 1 has no id, both end up as "1" and the read fails.
            if (id.empty()) id = std::to_string(i);
            if (!rows.Add(id, std::shared_ptr<const SheetRecord>(std::move(record))))
                return fail(fmt::format("row id '{}' appears twice in sheet '{}'", id, desc->SheetName));
        }
    }
    return result;
}

}  // namespace Puzzle
