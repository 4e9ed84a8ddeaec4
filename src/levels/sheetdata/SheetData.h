#pragma once
// Deserialized sheets: per sheet name, the records keyed by row id, kept in insertion order.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "levels/sheetdata/SheetRecord.h"

namespace Puzzle {

class SheetRows {
public:
    /// False (and nothing added) when the id is already taken.
    bool Add(std::string id, std::shared_ptr<const SheetRecord> record) {
        if (!index_.emplace(id, rows_.size()).second) return false;
        rows_.emplace_back(std::move(id), std::move(record));
        return true;
    }
    /// Null for an unknown id.
    const SheetRecord* Find(const std::string& id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : rows_[it->second].second.get();
    }
    const std::vector<std::pair<std::string, std::shared_ptr<const SheetRecord>>>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const SheetRecord>>> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

/// Sheets in the order the data first named them.
class SheetData {
public:
    SheetRows& Sheet(const std::string& name) {
        for (auto& [n, rows] : sheets_)
            if (n == name) return rows;
        sheets_.emplace_back(name, SheetRows{});
        return sheets_.back().second;
    }
    const SheetRows* Find(const std::string& name) const {
        for (const auto& [n, rows] : sheets_)
            if (n == name) return &rows;
        return nullptr;
    }
    const std::vector<std::pair<std::string, SheetRows>>& sheets() const { return sheets_; }

private:
    std::vector<std::pair<std::string, SheetRows>> sheets_;
};

}  // namespace Puzzle
