#pragma once
// Marker base of every record class a sheet row can become. It carries no behaviour; the
// virtual destructor lets the reader hand records out through one base.
namespace Puzzle {

struct SheetRecord {
    virtual ~SheetRecord() = default;
};

}  // namespace Puzzle
