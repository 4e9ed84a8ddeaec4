// Cached sheet data comes from remote configuration: any text must read as records or fail
// cleanly, and whatever rows come out must be safe to turn into level data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "levels/LevelDOB.h"
#include "levels/LevelRules.h"
#include "levels/sheetdata/QGDAsset.h"
#include "levels/sheetdata/QGDConverterAOT.h"
#include "levels/sheetdata/QGDSerializerDefaultLit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        Puzzle::LevelDOB::Register();
        return true;
    }();
    (void)ready;
    static const auto serializer =
        std::make_shared<Puzzle::QGDSerializerDefaultLit>(std::make_shared<Puzzle::QGDConverterAOT>());
    Puzzle::QGDAsset asset({Puzzle::QGDSheetDesc("Level", "LevelDOB")}, std::string(reinterpret_cast<const char*>(data), size));
    if (asset.Init(nullptr, serializer)) {
        static const std::set<int> colours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (const auto& row : asset.GetSheet<Puzzle::LevelDOB>("Level")) {
            Puzzle::LevelData level = row.Data();
            (void)Puzzle::LevelRules::WhyUnbuildable(level, colours);
            (void)Puzzle::LevelRules::IsValid(level);
        }
    }
    return 0;
}
