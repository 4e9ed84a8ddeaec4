#include "board/GameController.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/BirdManager.h"
#include "board/BirdSkinManager.h"
#include "board/BranchManager.h"
#include "board/Branches.h"
#include "core/IAudio.h"
#include "core/IMainController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "levels/LevelCatalogue.h"

namespace Puzzle {

namespace {
constexpr engine::Vec3 kOffRight{2, 2, 0};
constexpr engine::Vec3 kOffLeft{-2, 2, 0};

/// What the rule book reads of a branch.
MoveRules::Stack View(const Branch& branch) {
    const Bird* top = branch.Top();
    return {branch.Size(), top ? top->id : 0, branch.ContinuousCount()};
}
}  // namespace

void GameController::Awake() {
    _branches.reserve(MAX_BRANCH);
    _flights.Reserve(MAX_BRANCH * Branch::STACK_SIZE, MAX_BRANCH);
    if (!_levelBase) _levelBase = engine::FindObjectOfType<LevelBase>(true);
}

void GameController::ConnectApplication(IMainController& main) {
    _isHasMainController = true;
    main.RegisterBoard(this);
}

void GameController::SetPlayArea(float bottom, float top) {
    _hasPlayArea = true;
    _playBottom = bottom;
    // A top below the bottom is raised to it, so the area is never upside down. The columns follow
    // at the next LateUpdate.
    _playTop = std::max(bottom, top);
}

float GameController::ColumnY() const {
    if (!_hasPlayArea) return 0.5f;
    // The board rests a little below the play area's middle where there is room (it leaves the
    // sky under the header to the tutorial's captions); a board that fills the area stands in
    // its middle. A column's branches hang about its origin with the birds above them: the
    // drawn board's middle stands a little below the origin.
    const float height = _playTop - _playBottom;
    const float slack = std::max(0.f, height - Branches::DrawnHeight(FramingRows()));
    const float middle = _playBottom + height / 2 - std::min(LOW_REST * height, slack / 2);
    return middle - Branches::DrawnMiddle();
}

int GameController::FramingRows() const {
    // The left column takes the odd one out; an extra branch goes where the alternation puts it.
    const auto tallest = [](int branches) { return (branches + 1) / 2; };
    const int now = tallest(static_cast<int>(_branches.size()));
    const int withExtra = tallest(std::min(_builtBranches + 1, MAX_BRANCH));
    return std::max({MIN_FRAMING_ROWS, now, withExtra});
}

void GameController::PlaceColumns() {
    auto* camera = engine::Camera::main();
    if (!camera || !_levelBase) return;
    // The columns stand just past the board's sides, so the branches reach in from them: on a
    // 9:16 screen those are the screen's edges; a wider one shows the board in its middle.
    const float h = camera->orthographicSize * camera->aspect();
    const float cx = transform().localPosition().x;
    const float y = ColumnY();
    auto place = [](Branches* column, engine::Vec3 to) {
        if (column && column->transform().position() != to) column->transform().SetPosition(to);
    };
    place(_levelBase->leftBranches.get(), {cx - Branches::COLUMN_X, y, 0});
    place(_levelBase->rightBranches.get(), {cx + Branches::COLUMN_X, y, 0});
    // Solved birds fly off towards the upper corners: keep those past the screen's sides (each
    // bird ends up to 1.5 off its corner), or on a wide screen they would end their flight in view.
    const float eye = camera->transform().position().x;
    auto aim = [](engine::GameObject* anchor, float x) {
        if (!anchor) return;
        const engine::Vec3 p = anchor->transform().position();
        if (p.x != x) anchor->transform().SetPosition({x, p.y, p.z});
    };
    aim(_levelBase->leftFlyingPos.get(), std::min(-4.5f, eye - h - 1.7f));
    aim(_levelBase->rightFlyingPos.get(), std::max(4.5f, eye + h + 1.7f));
}

void GameController::LateUpdate() { PlaceColumns(); }

void GameController::Start() {
    PlaceColumns();
    if (isTest) {
        if (_services.catalogue) InitLevel(_services.catalogue->GetClassicLevelData(level));
        return;
    }
    if (!_isHasMainController || !_services.records) return;
    auto& save = _services.records->SaveGameData;
    if (save.isFirstLoad) {
        if (auto* listener = Tell()) listener->OnFirstLevelWanted();
        save.isFirstLoad = false;
    } else if (auto* listener = Tell()) {
        listener->OnLobbyWanted();
    }
}

void GameController::InitLevel(LevelData& levelData) {
    Reset();
    if (levelData.empty()) engine::Log::Warning("Level has no branches");
    if (static_cast<int>(levelData.size()) > MAX_BRANCH) {
        engine::Log::Warning(fmt::format("Level has {} branches; only the first {} are used", levelData.size(), MAX_BRANCH));
        levelData.resize(MAX_BRANCH);
    }
    // A board given no configuration keeps the level as it is written.
    const bool swapBranches = _services.config && _services.config->SwapBranchEachLevel;
    const bool shuffleBirds = _services.config && _services.config->RandomBirdEachLevel;
    _builtBranches = static_cast<int>(levelData.size());
    _levelEntries.resize(levelData.size());
    for (size_t i = 0; i < _levelEntries.size(); ++i) _levelEntries[i] = static_cast<int>(i);
    if (swapBranches) {
        const int count = static_cast<int>(levelData.size());
        for (int i = 0; i < count; ++i) {
            const auto j = static_cast<size_t>(engine::Random::Range(i, count));
            std::swap(levelData[static_cast<size_t>(i)], levelData[j]);
            std::swap(_levelEntries[static_cast<size_t>(i)], _levelEntries[j]);
        }
    }
    auto* birds = _services.birds.get();
    if (shuffleBirds && birds) birds->ShuffleBirds();

    engine::Template branchTemplate = _services.branches ? _services.branches->Current() : engine::Template{};
    if (!branchTemplate || !_levelBase || !_levelBase->leftBranches || !_levelBase->rightBranches) {
        engine::Log::Error("GameController: no branch template or stage; the level is not built");
        return;
    }
    for (size_t i = 0; i < levelData.size(); ++i) {
        const bool left = i % 2 == 0;
        Branches& column = left ? *_levelBase->leftBranches : *_levelBase->rightBranches;
        auto* branch = engine::Pool::Spawn<Branch>(branchTemplate, &column.transform());
        if (!branch) {
            engine::Log::Error("GameController: the branch template has no Branch");
            return;
        }
        SetupBranch(*branch, left ? BranchDirection::LEFT : BranchDirection::RIGHT);
        _branches.emplace_back(branch);
    }
    _levelBase->leftBranches->Sort();
    _levelBase->rightBranches->Sort();

    const std::string skin = _services.birdSkins ? _services.birdSkins->Current().skinName : "default";
    for (size_t i = 0; i < levelData.size(); ++i) {
        Branch& branch = *_branches[i];
        for (int id : levelData[i]) {
            const engine::Template birdTemplate = birds ? birds->GetBird(id) : engine::Template{};
            if (!birdTemplate) {
                engine::Log::Warning(fmt::format("No bird template for colour {} (branch {}); skipped", id, i));
                continue;
            }
            if (branch.IsFull()) {
                // Refused like any fifth bird, but never taken from the pool, so nothing is left over.
                engine::Log::Warning(fmt::format("Branch is full: {0}", branch.ToString()));
                continue;
            }
            auto* bird = engine::Pool::Spawn<Bird>(birdTemplate);
            if (!bird) continue;
            bird->ChangeSkin(skin);
            PlaceOffScreen(*bird, branch);
            if (bird->direction != branch.direction) {
                bird->Flip();
                bird->direction = branch.direction;
            }
            branch.Add(bird, true);
            _flights.TakeOff(bird, &branch, /*pending=*/false);
        }
    }
    // Par: the shortest solution of the level as the player meets it, found off the main thread.
    _parWorker.Ask(CurrentBoard(), Rule(), SolverWorker::Question::Shortest, PAR_STATES);
}

// A branch that no longer exists still yields an empty stack, which keeps the result's indices in
// step with _branches.
LevelData GameController::CurrentBoard() const {
    LevelData board;
    board.reserve(_branches.size());
    for (const auto& branch : _branches) {
        auto& ids = board.emplace_back();
        if (!branch) continue;
        for (const auto& bird : branch->Birds())
            if (bird) ids.push_back(bird->id);
    }
    return board;
}

void GameController::BoardChanged() {
    SetStuck(false);
    // The question waits for the board to settle: while birds fly or a solved branch empties,
    // the stacks hold a board that never stands still (half a four gone, say), and its answer
    // would be about nothing the player sees.
    _stuckWorker.Cancel();
    _stuckCheckDue = _isPlaying;
}

bool GameController::IsSettled() const {
    if (!_isPlaying || IsSolved()) return false;
    if (_flights.PendingCount() > 0) return false;
    return std::all_of(_branches.begin(), _branches.end(), [](const engine::Ref<Branch>& b) {
        return !b || (!b->IsReleasing() && b->CanAction());
    });
}

// The listener hears changes only; repeated calls with the same value are silent.
void GameController::SetStuck(bool stuck) {
    if (_isStuck == stuck) return;
    _isStuck = stuck;
    if (auto* listener = Tell()) listener->OnStuckChanged(stuck);
}

void GameController::Update() {
    if (auto answer = _parWorker.Take(); answer && answer->solved() && answer->minimal)
        _shortestMoves = static_cast<int>(answer->moves.size());
    if (_stuckCheckDue && IsSettled()) {
        _stuckCheckDue = false;
        _stuckWorker.Ask(CurrentBoard(), Rule(), SolverWorker::Question::Winnable, STUCK_STATES);
    }
    // Only a proof lights it: a check that ran out of states says nothing. Any change since the
    // question was asked cancelled it, so an answer is about the board as it stands.
    if (auto answer = _stuckWorker.Take(); answer && IsSettled())
        SetStuck(answer->status == SolveResult::Status::Unsolvable);
}

float GameController::LaneX() const { return transform().position().x; }

engine::Vec3 GameController::LaneEntry() const {
    // Just above the view's top edge (or the design's top, with no camera).
    auto* camera = engine::Camera::main();
    const float top = camera ? camera->transform().position().y + camera->orthographicSize : 5.f;
    return {LaneX(), top + 0.6f, 0};
}

// Starts the bird 2 units above its branch and 2 units further out on that branch's side. The
// branch must already be in position.
void GameController::PlaceOffScreen(Bird& bird, const Branch& branch) const {
    const engine::Vec3 offset = branch.direction == BranchDirection::RIGHT ? kOffRight : kOffLeft;
    bird.transform().SetPosition(branch.transform().position() + offset);
}

void GameController::Reset() {
    if (_isShuffleMode) {
        ToggleShuffleMode();
        if (auto* listener = Tell()) listener->OnShuffleModeEnded();
    }
    _selectBranch.reset();
    _isShowMoveHint = false;
    if (_winRoutine) StopCoroutine(_winRoutine);
    _winRoutine = {};
    for (auto& [bird, pending] : _flights.Birds()) {
        if (!bird) continue;
        bird->transform().SetPosition(engine::Vec3::Zero());
        engine::Pool::Despawn(&bird->gameObject());
    }
    _flights.Clear();
    _held.clear();
    for (auto& branch : _branches) {
        if (!branch) continue;
        branch->transform().SetPosition(engine::Vec3::Zero());
        engine::Pool::Despawn(&branch->gameObject());
    }
    _branches.clear();
    _levelEntries.clear();
    tapGuard = nullptr;
    _isPlaying = true;
    _histories.clear();
    ++_levelSerial;
    _movesMade = 0;
    _shortestMoves.reset();
    _parWorker.Cancel();
    _stuckWorker.Cancel();
    _stuckCheckDue = false;
    SetStuck(false);
}

void GameController::SetupBranch(Branch& branch, BranchDirection direction) {
    branch.direction = direction;
    branch.birds = _services.birds;
    if (direction == BranchDirection::RIGHT) {
        auto s = branch.transform().localScale();
        s.x = -s.x;
        branch.transform().SetLocalScale(s);
    }
    branch.freeAfterSolve = freeBranchAfterSolve;
    if (_levelBase)
        branch.target = direction == BranchDirection::RIGHT ? _levelBase->leftFlyingPos : _levelBase->rightFlyingPos;
    branch.UpdateStatus();
    // Branches live in the pool longer than this controller: listen through a weak reference.
    engine::Ref<GameController> self(this);
    branch.OnClick = [self](Branch* b) {
        if (self) self->OnClickHandle(b);
    };
    branch.OnSolve = [self](Branch* b) {
        if (self) self->OnSolveHandle(b);
    };
    branch.OnFlyingFinish = [self](Bird* b) {
        if (self) self->OnFlyingFinishHandle(b);
    };
    branch.OnSettle = [self](Branch* b) {
        if (self) self->OnSettleHandle(b);
    };
}

// Both ends must exist and differ; the rest is left to MoveRules, which sees just the sizes and
// top colours.
bool GameController::IsValidMove(const Branch* start, const Branch* end) const {
    if (!start || !end || start == end) return false;
    // A top bird already gone matches nothing (colour ids are never negative).
    auto view = [](const Branch& branch, int none) {
        const Bird* top = branch.Top();
        return MoveRules::Stack{branch.Size(), top ? top->id : none};
    };
    const MoveRules::Stack from = view(*start, -1), to = view(*end, -2);
    return MoveRules::CanMove(from, to);
}

void GameController::MakeMove(Branch* start, Branch* end, float delay) {
    // Never take a bird that the destination would refuse: it would be left nowhere.
    if (!start || !end || start->IsEmpty() || end->IsFull()) return;
    Bird* bird = start->Pop();
    if (!bird) return;
    end->Add(bird, false, delay, LaneX());
    _flights.TakeOff(bird, end, /*pending=*/true);
    if (auto* listener = Tell()) listener->OnAidsChanged();
}

void GameController::OnClickHandle(Branch* branch) {
    if (!_isPlaying || !branch) return;
    if (tapGuard && !tapGuard(branch)) {
        // Heard, and answered as a move that cannot be made: a silent tap reads as a broken one.
        Refuse(*branch);
        return;
    }
    if (_isShuffleMode) {
        if (CanTap(branch)) {
            Shuffle(*branch);
            _isShuffleMode = false;
        }
        return;
    }
    Branch* selected = _selectBranch.get();
    if (!selected) {
        _selectBranch.reset();
        if (!CanTap(branch)) return;
        _selectBranch = branch;
        branch->HighlightBirds();
        if (auto* audio = IAudio::Player())
            if (auto* birds = _services.birds.get())
                audio->PlayOneShot(birds->GetTweet(branch->Top() ? branch->Top()->id : 0), 1);
        if (_isShowMoveHint) ShowMoveHint();
        if (auto* listener = Tell()) listener->OnBranchSelected();
        return;
    }
    ClearMoveHint();
    if (selected == branch) {
        selected->UnHighlightBirds();
        _selectBranch.reset();
        return;
    }
    if (IsValidMove(selected, branch)) {
        if (auto* listener = Tell()) listener->OnUndoAvailable(false);
        _histories.emplace_back(*selected, *branch);
        // How many of the run fit is known up front: the branches are not asked again per bird.
        const MoveRules::Stack from{selected->Size(), 0, selected->ContinuousCount()};
        const MoveRules::Stack to{branch->Size(), 0, 0};
        // The run leaves one after another, so it reads as a flock rather than one blob.
        const int count = MoveRules::BirdsThatFit(from, to);
        for (int i = 0; i < count; ++i) MakeMove(selected, branch, RUN_GAP * static_cast<float>(i));
        if (!selected->IsEmpty()) selected->UnHighlightBirds();
        ++_movesMade;
        if (!IsSolved()) BoardChanged();
    } else {
        selected->UnHighlightBirds();
        Refuse(*branch);
    }
    if (IsSolved()) {
        Victory();
        return;
    }
    _selectBranch.reset();
}

void GameController::Refuse(Branch& branch) {
    // Seen and heard: the branch shakes with a cross, and a soft "no".
    branch.ShowRefusal();
    if (auto* audio = IAudio::Player()) audio->PlayOneShot(REFUSED_SOUND, 1);
}

bool GameController::TakesTaps(const Branch* branch) const {
    if (!branch || !_isPlaying || branch->IsReleasing()) return false;
    if (_flights.Awaits(*branch)) return false;
    if (!MoveRules::CanLeave(_flights.AsSettled(*branch), Rule())) return false;
    return !(_isShuffleMode && branch->Size() < 2);
}

void GameController::Hold(const Branch& branch, bool held) {
    const auto at = std::find(_held.begin(), _held.end(), engine::Ref<const Branch>(&branch));
    if (held && at == _held.end()) _held.emplace_back(&branch);
    if (!held && at != _held.end()) _held.erase(at);
}

bool GameController::IsHeld(const Branch* branch) const {
    return branch && std::find(_held.begin(), _held.end(), engine::Ref<const Branch>(branch)) != _held.end();
}

void GameController::OnFlyingFinishHandle(Bird* bird) {
    if (!bird) return;
    _flights.Finished(bird);
    if (auto* listener = Tell()) listener->OnUndoAvailable(CanUndo());
}

void GameController::OnSettleHandle(Branch* branch) {
    if (!branch) return;
    // The rule book judges the branch as it stands once every bird on it is down; a settle
    // while one is still in the air, or of a branch out of play, keeps it to nothing.
    const bool still = branch->gameObject().activeInHierarchy() && branch->CanAction();
    _flights.Settled(*branch, still ? View(*branch) : MoveRules::Stack{});
}

void GameController::OnSolveHandle(Branch* branch) {
    if (freeBranchAfterSolve && branch) {
        for (const auto& bird : branch->Snapshot()) _flights.TakeOff(bird.get(), nullptr, /*pending=*/true);
        if (auto* listener = Tell()) listener->OnUndoAvailable(false);
    }
    if (IsSolved()) Victory();
}

// A branch counts as done when it is empty, solved or gone, so a board without branches counts as
// solved too.
bool GameController::IsSolved() const {
    return std::all_of(_branches.begin(), _branches.end(), [](const engine::Ref<Branch>& b) {
        return !b || b->IsEmpty() || b->IsSolve();
    });
}

void GameController::Victory() {
    if (!_isPlaying) return;
    _isPlaying = false;
    _stuckWorker.Cancel();
    _stuckCheckDue = false;
    SetStuck(false);
    if (auto* listener = Tell()) listener->OnVictory();
    if (!freeBranchAfterSolve)
        for (auto& branch : _branches)
            if (branch) branch->FreeAllBirdDelay(1);
    if (_isHasMainController) {
        if (auto* listener = Tell()) listener->OnLevelEnd(_services.records ? _services.records->UserData.CurrentLevel() : 0);
        _winRoutine = StartCoroutine(WinRoutine());
    }
}

engine::Routine GameController::WinRoutine() {
    co_await engine::WaitForSeconds(3);
    if (auto* audio = IAudio::Player()) audio->PlayOneShot("Sounds/Win", 1);
    if (auto* listener = Tell()) listener->OnWinSequenceEnded();
}

// Takes a board position, which differs from the level entry once the order was shuffled; see
// GetBranchOfLevelEntry.
Branch* GameController::GetBranch(int index) const {
    if (index < 0 || index >= static_cast<int>(_branches.size())) return nullptr;
    return _branches[static_cast<size_t>(index)].get();
}

Branch* GameController::GetBranchOfLevelEntry(int entry) const {
    // Both limits matter, because a build that failed part way leaves more entries than branches.
    // With entries 2, 0, 1, asking for entry 0 gives the branch at position 1.
    for (size_t i = 0; i < _levelEntries.size() && i < _branches.size(); ++i)
        if (_levelEntries[i] == entry) return _branches[i].get();
    return nullptr;
}

int GameController::IndexOf(const Branch* branch) const {
    // Null is refused up front, or it would match the first branch that no longer exists.
    if (!branch) return -1;
    for (size_t i = 0; i < _branches.size(); ++i)
        if (_branches[i].get() == branch) return static_cast<int>(i);
    return -1;
}

void GameController::UpdateBranchSkin() {
    if (!_services.branches) return;
    const engine::Template current = _services.branches->Current();
    const Branch* style = current.Get<Branch>();
    if (!style) return;
    for (auto& branch : _branches)
        if (branch) branch->ChangeBranchVariants(style->variants);
}

void GameController::UpdateBirdSkin() {
    if (!_services.birdSkins || _flights.Birds().empty()) return;
    const std::string skin = _services.birdSkins->Current().skinName;
    for (auto& [bird, pending] : _flights.Birds())
        if (bird) bird->ChangeSkin(skin);
}

// --- aids ---

bool GameController::CanUndo() const {
    return _isPlaying && !_histories.empty() && _flights.PendingCount() == 0;
}

bool GameController::Undo() {
    if (_histories.empty()) return false;
    MoveHistory record = std::move(_histories.back());
    _histories.pop_back();
    if (auto* listener = Tell()) listener->OnUndoAvailable(false);
    UndoMove(record);
    if (auto* listener = Tell()) listener->OnAidUsed(Aid::Undo);
    BoardChanged();
    return true;
}

void GameController::UndoMove(const MoveHistory& record) {
    Branch* start = record.start.get();
    Branch* end = record.end.get();
    if (!start || !end) return;
    if (end->IsEmpty()) {
        // The move completed the destination and its birds flew off: bring them all back, one
        // after another, from above the view down the lane between the columns.
        int order = 0;
        auto comeBack = [this, &order](Bird* bird, Branch& to) {
            if (!bird) return;
            bird->DisableParticleEffect();
            bird->transform().SetPosition(LaneEntry());
            to.Add(bird, false, COME_BACK_GAP * static_cast<float>(order++), LaneX());
            _flights.TakeOff(bird, &to, /*pending=*/true);
        };
        for (auto it = record.endSnapshot.rbegin(); it != record.endSnapshot.rend(); ++it) comeBack(it->get(), *end);
        const int k = std::clamp(static_cast<int>(record.startSnapshot.size()) - start->Size(), 0,
                                 static_cast<int>(record.startSnapshot.size()));
        for (int i = 0; i < k; ++i)
            comeBack(record.startSnapshot[record.startSnapshot.size() - 1 - static_cast<size_t>(i)].get(), *start);
        return;
    }
    // The run flies back as it came: one after another, by the lane.
    const int k = end->Size() - static_cast<int>(record.endSnapshot.size());
    for (int i = 0; i < k; ++i) {
        Bird* bird = end->Pop();
        if (!bird) break;
        start->Add(bird, false, RUN_GAP * static_cast<float>(i), LaneX());
        _flights.TakeOff(bird, start, /*pending=*/true);
    }
}

void GameController::ToggleShuffleMode() {
    _isShuffleMode = !_isShuffleMode;
    if (_levelBase && _levelBase->shuffleOverlay) _levelBase->shuffleOverlay->SetActive(_isShuffleMode);
    for (auto& branch : _branches) {
        if (!branch) continue;
        if (_isShuffleMode) {
            branch->EnableSortingLayer();
            // Above the overlay what can be shuffled; CanTap passes over what has less than two birds.
            branch->UpdateSortingLayer(branch->IsEmpty() ? -1 : 1);
        } else {
            branch->DisableSortingLayer();
            branch->UpdateSortingLayer(0);
            // Leaving the mode lets every branch go as a settle does, but a solved branch:
            // picking it up again mid-release would lose birds.
            if (!branch->IsReleasing() && !branch->IsSolve()) _flights.Settled(*branch, View(*branch));
        }
    }
}

bool GameController::Shuffle(Branch& branch) {
    if (branch.IsEmpty() || branch.IsHomogenous()) {
        if (_isShuffleMode) ToggleShuffleMode();
        if (auto* listener = Tell()) listener->OnShuffleModeEnded();
        return false;
    }
    branch.Shuffle();
    if (auto* listener = Tell()) listener->OnAidUsed(Aid::Shuffle);
    BoardChanged();
    if (_isShuffleMode) ToggleShuffleMode();
    if (auto* listener = Tell()) {
        listener->OnUndoAvailable(false);
        listener->OnShuffleModeEnded();
        listener->OnAidsChanged();
    }
    return true;
}

void GameController::AddBranch() {
    if (!CanAddBranch()) {
        engine::Log::Warning(fmt::format("The board already has {} branches", MAX_BRANCH));
        return;
    }
    const int n = static_cast<int>(_branches.size());
    const engine::Template branchTemplate =
        _services.branches ? _services.branches->Current() : engine::Template{};
    if (!branchTemplate || !_levelBase || !_levelBase->leftBranches || !_levelBase->rightBranches) return;
    auto* branch = engine::Pool::Spawn<Branch>(branchTemplate);
    if (!branch) return;
    branch->gameObject().SetActive(false);
    _branches.emplace_back(branch);
    _levelEntries.push_back(n);  // an added branch counts as the entry after the level's last
    const bool left = n % 2 == 0;
    SetupBranch(*branch, left ? BranchDirection::LEFT : BranchDirection::RIGHT);
    (left ? _levelBase->leftBranches : _levelBase->rightBranches)->AddNewBranch(branch);
    if (auto* listener = Tell()) listener->OnAidUsed(Aid::AddBranch);
    BoardChanged();
}

// Needs both the hint switched on and a selection, so it can be called on a selection or right
// after enabling the hint.
void GameController::ShowMoveHint() {
    Branch* selected = _selectBranch.get();
    if (!_isShowMoveHint || !selected) return;
    for (auto& branch : _branches)
        if (branch && branch.get() != selected) branch->SetStatus(IsValidMove(selected, branch.get()));
}

// Wipes the marks but leaves the hint switched on, so the next selection shows it again.
void GameController::ClearMoveHint() {
    for (auto& branch : _branches)
        if (branch) branch->ClearStatus();
}

}  // namespace Puzzle
