/*
 * Checks a whole level series and reports every problem by row. ReadSeriesText parses the text
 * into rows; CheckSeries then tests the numbering on the calling thread and shares the levels out
 * among workers, which test the build and colour rules and run the solver. Workers write to
 * separate slots, and the results are merged after all have finished, so the order of the report
 * does not depend on timing.
 */
#include "levels/LevelSeriesCheck.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "levels/LevelRules.h"
#include "levels/sheetdata/SheetAsset.h"
#include "levels/sheetdata/TextCellConverter.h"
#include "levels/sheetdata/JsonSheetParser.h"

namespace Puzzle {

std::optional<std::vector<LevelRow>> ReadSeriesText(const std::string& text, std::string* error) {
    LevelRow::Register();
    auto serializer = std::make_shared<JsonSheetParser>(std::make_shared<TextCellConverter>());
    std::vector<SheetSerializeDesc> descs{SheetSerializeDesc::From(SheetDesc("Level", "LevelRow"))};
    auto data = serializer->Deserialize(descs, text, error);
    if (!data) return std::nullopt;
    const SheetRows* rows = data->Find("Level");
    if (!rows) {
        if (error) *error = "no \"Level\" sheet";
        return std::nullopt;
    }
    std::vector<LevelRow> out;
    // The cast relies on the sheet description above, which names LevelRow as the record class.
    for (const auto& [id, record] : rows->rows()) out.push_back(static_cast<const LevelRow&>(*record));
    return out;
}

SeriesCheck CheckSeries(const std::vector<LevelRow>& rows, SolveRule rule, const std::set<int>& colourIds, unsigned jobs,
                        std::size_t maxStates, const std::function<void(int, int)>& progress) {
    SeriesCheck check;
    std::map<int, int> firstRowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int lv = rows[i].Lv;
        // Keeps the first row that used a number: level 7 on rows 3 and 9 is reported on row 9,
        // pointing to row 3. Rows are counted from 1 in reports.
        auto [it, added] = firstRowOf.emplace(lv, static_cast<int>(i) + 1);
        if (!added)
            check.problems.push_back({static_cast<int>(i) + 1, lv, fmt::format("level number {} also on row {}", lv, it->second)});
        else if (lv < 1 || lv > static_cast<int>(rows.size()))
            check.problems.push_back(
                {static_cast<int>(i) + 1, lv, fmt::format("level number {} outside 1..{}", lv, rows.size())});
    }

    // One slot per row, sized before the threads start; each index is handed to a single worker,
    // so the slots need no lock.
    std::vector<std::vector<std::string>> perRow(rows.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> explored{0}, generated{0};
    std::mutex progressMutex;
    int done = 0;
    const int total = static_cast<int>(rows.size());
    auto worker = [&] {
        LevelSolver solver(rule);
        for (std::size_t i = next++; i < rows.size(); i = next++) {
            LevelData level = rows[i].Data();
            auto& out = perRow[i];
            if (auto why = LevelRules::WhyUnbuildable(level, colourIds)) out.push_back(*why);
            if (auto bad = LevelRules::FirstInvalidColour(level))
                out.push_back(fmt::format("colour {} occurs {} times (must be exactly {})", bad->first, bad->second,
                                          MoveRules::STACK_SIZE));
            if (level.empty()) out.push_back("no branches");
            // The search can be costly, so it runs only on levels that passed the checks above.
            if (out.empty()) {
                SolveResult r = solver.Any(level, maxStates);
                explored += r.explored;
                generated += r.generated;
                if (r.status == SolveResult::Status::Unsolvable)
                    out.push_back(fmt::format("not solvable under the {} rule", rule == SolveRule::Classic ? "classic" : "challenge"));
                else if (r.status == SolveResult::Status::GaveUp)
                    out.push_back(fmt::format("solvability unknown: more than {} states", maxStates));
                else if (r.status == SolveResult::Status::BadLevel)
                    out.push_back(r.error);
            }
            if (progress) {
                // The lock covers the callback as well as the count, so progress is called by one
                // thread at a time with done rising by one.
                std::lock_guard lock(progressMutex);
                progress(++done, total);
            }
        }
    };
    // Between one worker and one per row: 16 jobs for 5 rows become 5, and 0 becomes 1.
    jobs = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(rows.size(), 1))));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too.
    for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();

    for (std::size_t i = 0; i < rows.size(); ++i)
        for (auto& m : perRow[i]) check.problems.push_back({static_cast<int>(i) + 1, rows[i].Lv, std::move(m)});
    // Stable, so that within a row the numbering problem stays ahead of those found in the level
    // itself.
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const SeriesProblem& a, const SeriesProblem& b) { return a.row < b.row; });
    check.explored = explored;
    check.generated = generated;
    return check;
}

}  // namespace Puzzle
