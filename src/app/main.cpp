// roost: until the window exists, runs the stand-alone board test level headless on a fixed
// frame step and prints its progress; with --autoplay it solves the level and plays it.
//   roost [--test-level N] [--autoplay] [--assets DIR]     (no options: level 1, autoplayed)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "scenes/BoardContent.h"

namespace {

using Stacks = std::vector<std::vector<int>>;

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
    std::map<Stacks, std::pair<Stacks, std::pair<int, int>>> parent;
    std::deque<Stacks> open{start};
    parent[start] = {start, {-1, -1}};
    while (!open.empty()) {
        Stacks s = open.front();
        open.pop_front();
        if (Solved(s)) {
            for (Stacks at = s; at != start; at = parent[at].first) path.insert(path.begin(), parent[at].second);
            return true;
        }
        for (size_t a = 0; a < s.size(); ++a)
            for (size_t b = 0; b < s.size(); ++b) {
                if (a == b || s[a].empty() || s[b].size() >= 4) continue;
                if (!s[b].empty() && s[b].back() != s[a].back()) continue;
                Stacks next = s;
                while (!next[a].empty() && next[b].size() < 4 && (next[b].empty() || next[b].back() == next[a].back())) {
                    next[b].push_back(next[a].back());
                    next[a].pop_back();
                }
                if (next[b].size() == 4 && Solved({next[b]})) next[b].clear();
                if (parent.emplace(next, std::make_pair(s, std::make_pair(int(a), int(b)))).second) open.push_back(next);
            }
    }
    return false;
}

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

int main(int argc, char** argv) {
    int level = 1;
    bool autoplay = argc == 1;  // the play script with no options plays level 1 by itself
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--test-level") && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--autoplay")) autoplay = true;
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) engine::Resources::SetRoot(argv[++i]);
        else {
            std::fprintf(stderr, "usage: roost [--test-level N] [--autoplay] [--assets DIR]\n");
            return 2;
        }
    }
    if (engine::Resources::root().empty()) engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Runtime runtime;
    constexpr float dt = 1.0f / 60.0f;
    Puzzle::BoardContent::RegisterBoardTestScene(level);
    engine::SceneManager::LoadScene(Puzzle::BoardContent::BOARD_TEST_SCENE);
    runtime.Step(dt);
    auto* game = engine::FindObjectOfType<Puzzle::GameController>();
    if (!game || game->BranchCount() == 0) {
        std::printf("level %d: nothing to play\n", level);
        return 1;
    }
    std::printf("level %d: %d branches, %zu birds\n", level, game->BranchCount(), game->BirdFlyingStatus().size());
    runtime.Advance(2.0, dt);  // the birds fly in
    if (!autoplay) return 0;

    std::vector<std::pair<int, int>> path;
    if (!Solve(ReadBoard(*game), path)) {
        std::printf("level %d: no solution found\n", level);
        return 1;
    }
    int moves = 0;
    for (auto [a, b] : path) {
        Puzzle::Branch* from = game->GetBranch(a);
        // A source is selectable again once its last landing settled.
        for (int f = 0; f < 600 && !from->CanClick() && game->IsPlaying(); ++f) runtime.Step(dt);
        game->OnClickHandle(from);
        game->OnClickHandle(game->GetBranch(b));
        std::printf("move %d: branch %d -> branch %d\n", ++moves, a, b);
        runtime.Step(dt);
    }
    for (int f = 0; f < 600 && game->IsPlaying(); ++f) runtime.Step(dt);
    runtime.Advance(3.0, dt);
    const bool won = !game->IsPlaying();
    std::printf("level %d: %s after %d moves, %.2f s\n", level, won ? "won" : "not won", moves, runtime.realTime);
    return won ? 0 : 1;
}
