// Cached sheet data comes from remote configuration: any text must read as records or fail
// cleanly, and whatever rows come out must be safe to turn into level data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "levels/LevelRow.h"
#include "levels/LevelRules.h"
#include "levels/sheetdata/SheetAsset.h"
#include "levels/sheetdata/TextCellConverter.h"
#include "levels/sheetdata/JsonSheetParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        Puzzle::LevelRow::Register();
        return true;
    }();
    (void)ready;
    static const auto serializer =
        std::make_shared<Puzzle::JsonSheetParser>(std::make_shared<Puzzle::TextCellConverter>());
    Puzzle::SheetAsset asset({Puzzle::SheetDesc("Level", "LevelRow")}, std::string(reinterpret_cast<const char*>(data), size));
    if (asset.Init(nullptr, serializer)) {
        static const std::set<int> colours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (const auto& row : asset.GetSheet<Puzzle::LevelRow>("Level")) {
            Puzzle::LevelData level = row.Data();
            (void)Puzzle::LevelRules::WhyUnbuildable(level, colours);
            (void)Puzzle::LevelRules::IsValid(level);
        }
    }
    return 0;
}
