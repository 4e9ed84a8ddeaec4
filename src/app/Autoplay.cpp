#include "app/Autoplay.h"

#include "sdk/AdSim.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "board/Bird.h"
#include "board/Branch.h"
#include "board/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "scenes/GameScenes.h"
#include "levels/LevelSolver.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTask.h"
#include "ui/UIGameController.h"

namespace app {
namespace {

constexpr double kPatience = 30;  // seconds of game clock any single step may take
// States the shortest search may keep while autoplaying (some 30 MB of tables).
constexpr std::size_t kSolverStates = 500'000;

Puzzle::GameController* Board() {
    auto* main = Scenes::RunningMain();
    return main && main->Game ? main->Game.get() : nullptr;
}

bool InLevel() {
    auto* main = Scenes::RunningMain();
    return main && main->UIGame && main->UIGame->layout() == UIGameController::Layout::Playing && Board() &&
           Board()->IsPlaying() && Board()->BranchCount() > 0;
}

// Solved classic branches release their birds one by one after their settle; the solver counts
// them empty at once, so the next move waits until every flight, release included, is over.
bool NoFlightPending() {
    auto* game = Board();
    if (!game) return true;
    return game->PendingFlights() == 0;
}

std::string Stacks(const std::vector<std::vector<int>>& stacks) {
    std::string text;
    for (const auto& b : stacks) text += fmt::format("[{}]", fmt::join(b, ","));
    return text;
}

// The game scene's tutorial runner, as level progression was handed it; null while absent.
Tutorial::TutorialManager* Tutorials() {
    auto* main = Scenes::RunningMain();
    return main && main->LevelSceneManager ? main->LevelSceneManager->tutorials.get() : nullptr;
}

// The board index of the branch the running tutorial waits for a tap on, or -1.
int TutorialBranch() {
    auto* tutorials = Tutorials();
    auto* tutorial = tutorials ? tutorials->Current() : nullptr;
    auto* task = tutorial ? tutorial->RunningTask() : nullptr;
    auto* game = Board();
    return task && game ? game->IndexOf(task->PointedBranch()) : -1;
}

bool TutorialRunning() {
    auto* tutorials = Tutorials();
    auto* tutorial = tutorials ? tutorials->Current() : nullptr;
    return tutorial && tutorial->IsRunning();
}

bool AllSettled() {
    auto* game = Board();
    if (!game) return false;
    for (int i = 0; i < game->BranchCount(); ++i)
        if (!game->TakesTaps(game->GetBranch(i)) && !game->GetBranch(i)->IsEmpty()) return false;
    return true;
}

}  // namespace

std::vector<std::vector<int>> Autoplay::ReadBoard() {
    std::vector<std::vector<int>> stacks;
    auto* game = Board();
    if (!game) return stacks;
    for (int i = 0; i < game->BranchCount(); ++i) {
        std::vector<int> ids;
        for (const auto& bird : game->GetBranch(i)->Birds()) ids.push_back(bird ? bird->id : -1);
        stacks.push_back(std::move(ids));
    }
    return stacks;
}

std::string Autoplay::WaitForNoAd() {
    // A full-screen ad ends by itself (or by the viewer); a player waits for it.
    if (!driver_.StepUntil([] { return sdk::AdSim::Get().onScreen() == nullptr; }, kPatience))
        return "an ad stayed on screen";
    return "";
}

std::string Autoplay::TapNamed(const std::string& name) {
    if (auto error = WaitForNoAd(); !error.empty()) return error;
    return driver_.TapNamed(name);
}

std::string Autoplay::TapBranch(int index) {
    if (auto error = WaitForNoAd(); !error.empty()) return error;
    return driver_.TapBranch(index);
}

std::string Autoplay::PlayOneLevel() {
    auto* main = Scenes::RunningMain();
    if (!main || !main->UIGame || !main->LevelSceneManager) return "the game is not running";
    if (auto error = DismissPopups(); !error.empty()) return error;
    if (!InLevel()) {
        if (main->LevelSceneManager->isFinished || main->UIGame->layout() == UIGameController::Layout::ComingSoon)
            return "coming soon: no level left to play";
        if (auto error = TapNamed("BtnPlay"); !error.empty()) return error;
        if (!driver_.StepUntil(InLevel, kPatience)) {
            if (main->LevelSceneManager->isFinished) return "coming soon: no level left to play";
            return "no level started after Play";
        }
    }
    if (auto error = SolveLevel(); !error.empty()) return error;
    if (!driver_.StepUntil([] { return FindClickable("BtnContinue") != nullptr; }, kPatience))
        return "the level-complete popup did not open";
    return TapNamed("BtnContinue");
}

std::string Autoplay::DismissPopups() {
    // The consent dialog has no close: a player who plays on accepts it.
    if (FindClickable("BtnAccpet"))
        if (auto error = TapNamed("BtnAccpet"); !error.empty()) return error;
    // A dialog over the board (the rate popup after a win, the challenge announcement) takes the
    // taps meant for the branches; a player closes it first.
    for (int i = 0; i < 5; ++i) {
        if (!FindClickable("BtnClose")) return "";
        if (auto error = TapNamed("BtnClose"); !error.empty()) return error;
        driver_.Wait(0.5);  // its closing animation
    }
    return FindClickable("BtnClose") ? "a popup over the board does not close" : "";
}

// A tutorial keeps every branch but the one it points at locked; a player follows the hand
// until the tutorial lets go, and plays on from wherever it left the board.
std::string Autoplay::FollowTutorial() {
    constexpr int kMaxTaps = 64;
    for (int taps = 0; taps < kMaxTaps; ++taps) {
        // A popup over the board holds some tutorials back; a player closes it.
        if (!driver_.StepUntil([] { return !TutorialRunning() || TutorialBranch() >= 0 || !InLevel() ||
                                           FindClickable("BtnClose") != nullptr; },
                               kPatience))
            return "the tutorial neither pointed at a branch nor ended";
        if (FindClickable("BtnClose")) {
            if (auto error = DismissPopups(); !error.empty()) return error;
            continue;
        }
        const int branch = TutorialBranch();
        if (branch < 0) return "";
        engine::Log::Info(fmt::format("Autoplay: the tutorial points at branch {}", branch));
        if (auto error = TapBranch(branch); !error.empty()) return error;
        driver_.Step();
    }
    return "the tutorial kept pointing";
}

std::string Autoplay::SolveLevel() {
    auto* main = Scenes::RunningMain();
    if (!main || !main->LevelSceneManager) return "the game is not running";
    if (!InLevel()) return "no level is being played";
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The consent dialog holds the game clock: nothing settles under it until it is answered.
        for (int i = 0; i < 3 && !AllSettled(); ++i) {
            if (auto error = DismissPopups(); !error.empty()) return error;
            driver_.StepUntil([] { return AllSettled() || FindClickable("BtnAccpet"); }, kPatience);
        }
        if (!AllSettled()) return "the birds did not settle";
        if (auto error = DismissPopups(); !error.empty()) return error;
        if (auto error = FollowTutorial(); !error.empty()) return error;
        if (!Board() || !Board()->IsPlaying()) return "";
        if (auto* game = Board(); game && game->SelectedBranch()) {
            // A tap that went astray left a selection; tapping it again clears it.
            for (int i = 0; i < game->BranchCount(); ++i)
                if (game->GetBranch(i) == game->SelectedBranch()) TapBranch(i);
        }

        const bool classic = main->LevelSceneManager->mode == EMode::Classic;
        Puzzle::LevelSolver solver(classic ? Puzzle::SolveRule::Classic : Puzzle::SolveRule::Challenge);
        const auto board = ReadBoard();
        // Any solution will do here, so the shortest search keeps a small table (a late level
        // can hold millions of states) and the faster searches take over past it.
        const auto solution = solver.Solve(board, kSolverStates);
        if (!solution.solved()) return "the solver found no solution";
        for (const auto& move : solution.moves) {
            auto* game = Board();
            if (!game) return "the board went away";
            if (!game->IsPlaying()) break;
            if (classic && !driver_.StepUntil(NoFlightPending, kPatience)) return "the birds never came to rest";
            engine::Ref<Puzzle::Branch> source(game->GetBranch(move.from));
            // A source is selectable again once its last landing settled.
            engine::Ref<Puzzle::GameController> board(game);
            if (!driver_.StepUntil([board, source] { return !source || !board || board->CanTap(source.get()); }, kPatience))
                return fmt::format("branch {} never became selectable", move.from);
            if (auto error = DismissPopups(); !error.empty()) return error;
            engine::Log::Info(fmt::format("Autoplay: branch {} -> branch {}", move.from, move.to));
            if (auto error = TapBranch(move.from); !error.empty()) return error;
            if (auto error = TapBranch(move.to); !error.empty()) return error;
        }
        // The last solve settles 0.5 s after its landing; the win follows.
        if (driver_.StepUntil([] { return Board() && !Board()->IsPlaying(); }, 5)) return "";
        engine::Log::Warning(
            fmt::format("Autoplay: the moves did not win the level (attempt {}): {}", attempt + 1, Stacks(ReadBoard())));
    }
    return "the level was not won";
}

Autoplay::Result Autoplay::Play(int levels) {
    Result result;
    for (int i = 0; i < levels; ++i) {
        if (auto error = PlayOneLevel(); !error.empty()) {
            result.error = error;
            return result;
        }
        ++result.levelsWon;
        engine::Log::Info(fmt::format("Autoplay: {} level(s) won", result.levelsWon));
    }
    result.ok = true;
    return result;
}

}  // namespace app
