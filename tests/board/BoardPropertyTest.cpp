// Random play over random valid levels: taps (some aimed, most not), undo, shuffle mode and
// extra branches at random frame intervals. After every frame the board must be consistent:
// no bird in two stacks, at most four per branch, no bird lost or duplicated, IsSolved exactly
// when the level is won, and every flight on its way to an end. Set ROOST_LONG=1 for a much
// longer run, ROOST_SEED to replay another sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <unordered_set>

#include <fmt/format.h>

#include "BoardFixture.h"
#include "engine/core/Tween.h"

using namespace Puzzle;
using board_test::BoardFixture;

namespace {

class BoardPropertyTest : public BoardFixture {
protected:
    std::mt19937 rng;
    std::vector<const Bird*> levelBirds;
    std::map<int, int> colourCount;
    std::vector<std::string> trace;  // what this level did so far, shown with a failure

    std::string Trace() const {
        std::string out;
        const size_t from = trace.size() > 40 ? trace.size() - 40 : 0;
        for (size_t i = from; i < trace.size(); ++i) out += "\n  " + trace[i];
        out += "\n  board:";
        for (int i = 0; i < game->BranchCount(); ++i)
            out += fmt::format("\n    {} {}{}{}", i, game->GetBranch(i)->ToString(), game->CanTap(game->GetBranch(i)) ? "" : " (locked)",
                               game->GetBranch(i)->IsReleasing() ? " (releasing)" : "");
        return out;
    }
    void Note(const std::string& what) {
        std::string ids;
        for (int i = 0; i < game->BranchCount(); ++i) {
            ids += " [";
            for (const auto& b : game->GetBranch(i)->Birds()) ids += std::to_string(b->id);
            ids += "]";
        }
        trace.push_back(fmt::format("{:.3f} {}:{}", runtime->realTime, what, ids));
    }

    int Draw(int lo, int hiInclusive) { return std::uniform_int_distribution<int>(lo, hiInclusive)(rng); }

    /// 2 to 5 colours of four birds, spread at random over the colours' branches plus one or two empty ones.
    LevelData RandomLevel() {
        for (;;) {
            const int colours = Draw(2, 5);
            const int branches = colours + Draw(1, 2);
            std::vector<int> birds;
            for (int c = 0; c < colours; ++c)
                for (int k = 0; k < 4; ++k) birds.push_back(c);
            std::shuffle(birds.begin(), birds.end(), rng);
            LevelData level(static_cast<size_t>(branches));
            for (int id : birds) {
                int b;
                do b = Draw(0, branches - 1);
                while (level[static_cast<size_t>(b)].size() >= 4);
                level[static_cast<size_t>(b)].push_back(id);
            }
            const bool solved = std::all_of(level.begin(), level.end(), [](const auto& ids) {
                return ids.empty() || (ids.size() == 4 && std::count(ids.begin(), ids.end(), ids[0]) == 4);
            });
            if (!solved) return level;
        }
    }

    /// A move that makes progress, if there is one: onto the same colour, or a mixed branch's run onto an empty one.
    std::pair<int, int> AimedMove() {
        std::vector<std::pair<int, int>> good;
        for (int s = 0; s < game->BranchCount(); ++s)
            for (int d = 0; d < game->BranchCount(); ++d) {
                Branch* from = game->GetBranch(s);
                Branch* to = game->GetBranch(d);
                if (!game->CanTap(from) || !game->IsValidMove(from, to)) continue;
                if (to->IsEmpty() && from->IsHomogenous()) continue;
                good.emplace_back(s, d);
            }
        if (good.empty()) return {-1, -1};
        return good[static_cast<size_t>(Draw(0, static_cast<int>(good.size()) - 1))];
    }

    std::string Check() const {
        std::unordered_set<const Bird*> perched;
        std::map<int, int> offBoard = colourCount;
        for (int i = 0; i < game->BranchCount(); ++i) {
            const Branch* b = game->GetBranch(i);
            if (!b) return fmt::format("branch {} missing", i);
            if (b->Size() > 4) return fmt::format("branch {} holds {}", i, b->Size());
            for (const auto& bird : b->Birds()) {
                if (!bird) return fmt::format("branch {} holds a dead bird", i);
                if (!perched.insert(bird.get()).second) return fmt::format("{} sits in two stacks", bird->ToString());
                --offBoard[bird->id];
            }
        }
        const auto& status = game->BirdFlyingStatus();
        if (status.size() != levelBirds.size()) return fmt::format("{} birds known, {} built", status.size(), levelBirds.size());
        for (size_t i = 0; i < status.size(); ++i)
            if (status[i].first.get() != levelBirds[i]) return fmt::format("bird {} replaced or lost", i);
        for (const Bird* bird : perched)
            if (std::find(levelBirds.begin(), levelBirds.end(), bird) == levelBirds.end())
                return fmt::format("{} is not a bird of this level", bird->ToString());
        // Birds only leave the board a whole solved branch at a time: while one is being
        // released, the rest of its colour are still together on that one branch.
        for (const auto& [id, n] : offBoard) {
            if (n == 0 || n == colourCount.at(id)) continue;
            bool releasing = false;
            for (int i = 0; i < game->BranchCount(); ++i) {
                const Branch* b = game->GetBranch(i);
                if (b->Size() == colourCount.at(id) - n && b->IsHomogenous() && !b->IsEmpty() && b->Top()->id == id)
                    releasing = true;
            }
            if (!releasing) return fmt::format("{} birds of colour {} are off the board, the rest scattered", n, id);
        }
        // Won means every branch is of one colour (a releasing one is on its way to empty); a
        // board of solved and empty branches while playing must still have a settle to come,
        // which then wins it (the quiet check below).
        if (!game->IsPlaying()) {
            for (int i = 0; i < game->BranchCount(); ++i)
                if (!game->GetBranch(i)->IsHomogenous())
                    return fmt::format("won with a mixed branch: {}", game->GetBranch(i)->ToString());
        } else if (game->IsSolved() && !AnyPending()) {
            return "solved, nothing to settle, and not won";
        }
        for (const Bird* bird : levelBirds)
            if (bird->isFlying && !engine::Tweens::IsTweening(&bird->gameObject()))
                return fmt::format("{} is flying with no flight under way", bird->ToString());
        return {};
    }

    /// No more input: within a few seconds every flight lands, every pending flag clears.
    std::string Quiet() {
        for (int f = 0; f < 600; ++f) {
            runtime->Step(kFrame);
            if (auto e = Check(); !e.empty()) return e;
        }
        for (const auto& [bird, pending] : game->BirdFlyingStatus()) {
            if (pending) return fmt::format("{} still pending", bird->ToString());
            if (bird->isFlying) return fmt::format("{} never landed", bird->ToString());
            if (engine::Tweens::IsTweening(&bird->gameObject())) return fmt::format("{} still moving", bird->ToString());
        }
        if (game->IsSolved() == game->IsPlaying()) return fmt::format("at rest: solved {}, playing {}", game->IsSolved(), game->IsPlaying());
        if (game->IsPlaying() && game->HistoryCount() > 0 && !game->CanUndo()) return "undo stays refused at rest";
        return {};
    }
};

}  // namespace

TEST_F(BoardPropertyTest, RandomPlayKeepsEveryBirdOnExactlyOnePerchOrOnItsWayOff) {
    const bool longRun = std::getenv("ROOST_LONG") != nullptr;
    const unsigned seed = std::getenv("ROOST_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("ROOST_SEED"))) : 20261223u;
    rng.seed(seed);
    engine::Random::InitState(seed);
    config.SwapBranchEachLevel = true;
    config.RandomBirdEachLevel = true;
    const long target = longRun ? 3'000'000 : 100'000;
    long taps = 0;
    int levels = 0, wins = 0, undos = 0, shuffles = 0, added = 0;
    std::uniform_real_distribution<float> dt(1.0f / 240, 1.0f / 12);

    while (taps < target) {
        const LevelData level = RandomLevel();
        const bool classic = Draw(0, 1) == 0;
        game->freeBranchAfterSolve = classic;
        game->InitLevel(LevelData(level));
        ++levels;
        trace.clear();
        levelBirds.clear();
        colourCount.clear();
        for (const auto& [bird, pending] : game->BirdFlyingStatus()) {
            levelBirds.push_back(bird.get());
            ++colourCount[bird->id];
        }
        const std::string where = fmt::format("seed {} level {} ({}) after {} taps", seed, levels,
                                              classic ? "classic" : "challenge", taps);
        ASSERT_EQ(Check(), "") << where;
        const int budget = Draw(20, 400);
        for (int action = 0; action < budget && game->IsPlaying(); ++action) {
            const int roll = Draw(0, 99);
            if (roll < 40) {
                auto [s, d] = AimedMove();
                if (s >= 0) {
                    Tap(s);
                    Tap(d);
                    taps += 2;
                    Note(fmt::format("move {}->{}", s, d));
                }
            } else if (roll < 88) {
                const int b = Draw(0, game->BranchCount() - 1);
                Tap(b);
                ++taps;
                Note(fmt::format("tap {}", b));
            } else if (roll < 94) {
                if (game->CanUndo()) {
                    ASSERT_TRUE(game->Undo()) << where;
                    ++undos;
                    Note("undo");
                }
            } else if (roll < 98) {
                game->ToggleShuffleMode();
                ++shuffles;
                Note(game->IsShuffleMode() ? "shuffle mode on" : "shuffle mode off");
            } else if (game->CanAddBranch()) {
                game->AddBranch();
                ++added;
                Note("add branch");
            }
            const int frames = Draw(0, 6);
            for (int f = 0; f < frames; ++f) {
                runtime->Step(dt(rng));
                const std::string error = Check();
                ASSERT_EQ(error, "") << where << ", action " << action << Trace();
            }
        }
        if (!game->IsPlaying()) ++wins;
        ASSERT_EQ(Quiet(), "") << where << Trace();
    }
    RecordProperty("levels", levels);
    std::printf("%ld taps over %d levels: %d won, %d undos, %d shuffle toggles, %d extra branches\n", taps, levels, wins,
                undos, shuffles, added);
    // The run must have reached the interesting states, or it proves little.
    EXPECT_GT(wins, levels / 20);
    EXPECT_GT(undos, 100);
    EXPECT_GT(added, 100);
}
