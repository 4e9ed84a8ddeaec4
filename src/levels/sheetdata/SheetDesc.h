#pragma once
// One sheet an asset holds: its name and the name of the record class its rows become.
#include <string>

namespace Puzzle {

enum class Dimension { Rows = 0, Columns = 1 };

class SheetDesc {
public:
    SheetDesc() = default;
    SheetDesc(std::string sheetName, std::string targetClass, Dimension majorDimension = Dimension::Rows)
        : _sheetName(std::move(sheetName)), _targetClass(std::move(targetClass)), _majorDimension(majorDimension) {}

    const std::string& SheetName() const { return _sheetName; }
    const std::string& TargetClass() const { return _targetClass; }
    Dimension MajorDimension() const { return _majorDimension; }

private:
    std::string _sheetName;
    std::string _targetClass;
    Dimension _majorDimension = Dimension::Rows;
};

}  // namespace Puzzle
