/*
 * Searches for a full solution on a copy of the board, then replays it on the live game as pairs
 * of clicks. Start launches the Autoplay coroutine, which takes the copy with ReadBoard, gets the
 * moves from Solve and waits for landings between clicks. The board is read once, so the replay
 * holds only while nothing else, such as the keys in Update, changes it.
 */
#include "app/TestLevelDriver.h"

#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "board/GameController.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace app {

namespace {

using Stacks = std::vector<std::vector<int>>;

// Empty branches pass; any other must hold exactly four birds of one id, so {7,7,7,7} passes and
// {7,7} does not.
bool Solved(const Stacks& s) {
    for (const auto& b : s) {
        if (b.empty()) continue;
        if (b.size() != 4) return false;
        for (int id : b)
            if (id != b[0]) return false;
    }
    return true;
}

// Breadth-first search over stack states with the board's move rule: whole runs move, as many
// birds as fit, and a branch filled with one colour releases its birds (classic levels).
bool Solve(const Stacks& start, std::vector<std::pair<int, int>>& path) {
    // Doubles as the visited set: each state keeps the state and move that first reached it, which
    // breadth-first order makes a shortest way.
    std::map<Stacks, std::pair<Stacks, std::pair<int, int>>> parent;
    std::deque<Stacks> open{start};
    parent[start] = {start, {-1, -1}};
    while (!open.empty()) {
        Stacks s = open.front();
        open.pop_front();
        if (Solved(s)) {
            // Walks the links back from the solved state, inserting at the front so the moves come
            // out in playing order; a start already solved gives an empty path.
            for (Stacks at = s; at != start; at = parent[at].first) path.insert(path.begin(), parent[at].second);
            return true;
        }
        for (size_t a = 0; a < s.size(); ++a)
            for (size_t b = 0; b < s.size(); ++b) {
                if (a == b || s[a].empty() || s[b].size() >= 4) continue;
                if (!s[b].empty() && s[b].back() != s[a].back()) continue;
                Stacks next = s;
                // With a = {1,2,2} and b = {5,2,2} one bird fits, leaving {1,2} and {5,2,2,2}. An
                // empty b takes its colour from the first bird moved.
                while (!next[a].empty() && next[b].size() < 4 && (next[b].empty() || next[b].back() == next[a].back())) {
                    next[b].push_back(next[a].back());
                    next[a].pop_back();
                }
                if (next[b].size() == 4 && Solved({next[b]})) next[b].clear();
                // A state already known is not queued again, which is what ends the search on an
                // unsolvable board.
                if (parent.emplace(next, std::make_pair(s, std::make_pair(int(a), int(b)))).second) open.push_back(next);
            }
    }
    return false;
}

// List positions match branch indices, so the pairs Solve returns can go straight to GetBranch.
Stacks ReadBoard(const Puzzle::GameController& game) {
    Stacks s;
    for (int i = 0; i < game.BranchCount(); ++i) {
        std::vector<int> ids;
        for (const auto& bird : game.GetBranch(i)->Birds()) ids.push_back(bird ? bird->id : -1);
        s.push_back(ids);
    }
    return s;
}

}  // namespace

Puzzle::GameController* TestLevelDriver::Game() const { return engine::FindObjectOfType<Puzzle::GameController>(); }

void TestLevelDriver::Start() {
    if (autoplay) StartCoroutine(Autoplay());
}

void TestLevelDriver::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Escape)) engine::Application::Quit();
    Puzzle::GameController* game = Game();
    if (!game || !game->IsPlaying()) return;
    if (Input::GetKeyDown(engine::KeyFromChar('u')) && game->CanUndo()) game->Undo();
    if (Input::GetKeyDown(engine::KeyFromChar('s'))) game->ToggleShuffleMode();
    if (Input::GetKeyDown(engine::KeyFromChar('b')) && game->CanAddBranch()) game->AddBranch();
}

engine::Routine TestLevelDriver::Autoplay() {
    co_await engine::NextFrame();
    Puzzle::GameController* game = Game();
    if (!game || game->BranchCount() == 0) {
        if (verbose) std::printf("level %d: nothing to play\n", level);
        if (quitWhenDone) engine::Application::Quit();
        co_return;
    }
    if (verbose) std::printf("level %d: %d branches, %zu birds\n", level, game->BranchCount(), game->BirdFlyingStatus().size());
    co_await engine::WaitForSeconds(2.0f);  // the birds fly in
    std::vector<std::pair<int, int>> path;
    if (!Solve(ReadBoard(*game), path)) {
        if (verbose) std::printf("level %d: no solution found\n", level);
        if (quitWhenDone) engine::Application::Quit();
        co_return;
    }
    int moves = 0;
    for (auto [a, b] : path) {
        // Looked up afresh, as the game may have gone during the waits.
        game = Game();
        if (!game) co_return;
        Puzzle::Branch* from = game->GetBranch(a);
        // A source is selectable again once its last landing settled.
        for (int f = 0; f < 600 && from && !game->CanTap(from) && game->IsPlaying(); ++f) co_await engine::NextFrame();
        game->OnClickHandle(from);
        co_await engine::WaitForSeconds(0.25f);  // long enough to see the selection
        game->OnClickHandle(game->GetBranch(b));
        if (verbose) std::printf("move %d: branch %d -> branch %d\n", ++moves, a, b);
        co_await engine::NextFrame();
    }
    // Capped at 600 frames so a level that never ends still gets reported.
    for (int f = 0; f < 600 && game->IsPlaying(); ++f) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(3.0f);
    won_ = !game->IsPlaying();
    if (verbose)
        std::printf("level %d: %s after %d moves, %.2f s\n", level, won_ ? "won" : "not won", moves,
                    engine::Time::realtimeSinceStartup());
    if (quitWhenDone) engine::Application::Quit();
}

}  // namespace app
