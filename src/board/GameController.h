#pragma once
// The board's controller: builds a level, lays the branches out in the two columns, turns taps
// into selections and moves, records moves for undo, tracks the birds still in flight, and
// decides when the level is won. What the rest of the game does about it, it tells its
// listener. Also runs in the stand-alone test scene, where there is no application controller
// and the listener is never called.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "board/Bird.h"
#include "board/BoardListener.h"
#include "board/BoardServices.h"
#include "board/Branch.h"
#include "board/BranchDirection.h"
#include "board/Flights.h"
#include "board/LevelBase.h"
#include "board/MoveHistory.h"
#include "board/SolverWorker.h"
#include "engine/core/Routine.h"
#include "core/BaseController.h"
#include "levels/LevelData.h"
#include "levels/MoveRules.h"

class IMainController;

namespace Puzzle {

class GameController : public BaseController {
public:
    static constexpr int MAX_BRANCH = MoveRules::MAX_BRANCHES;
    /// The sound of a refused move.
    static constexpr const char* REFUSED_SOUND = "Sounds/No";
    /// Seconds between the take-offs of a run's birds.
    static constexpr float RUN_GAP = 0.07f;
    /// Seconds between the birds an undo brings back from off the screen.
    static constexpr float COME_BACK_GAP = 0.12f;

    bool freeBranchAfterSolve = true;
    bool isTest = false;
    int level = 1;

    // Level build and moves.
    void InitLevel(LevelData& levelData);
    void InitLevel(LevelData&& levelData) { InitLevel(levelData); }
    void Reset();
    void SetupBranch(Branch& branch, BranchDirection direction);
    bool IsValidMove(const Branch* start, const Branch* end) const;
    /// Moves the top bird over; its flight starts `delay` seconds late.
    void MakeMove(Branch* start, Branch* end, float delay = 0);
    void OnClickHandle(Branch* branch);
    /// When set, the tap handler ignores taps on branches it refuses (a tutorial step that
    /// waits for one branch); the tutorial listener still hears them.
    std::function<bool(const Branch*)> tapGuard;
    void OnFlyingFinishHandle(Bird* bird);
    void OnSettleHandle(Branch* branch);
    void OnSolveHandle(Branch* branch);
    /// May `branch` be tapped to pick up its birds (or, in shuffle mode, to shuffle it)? Not
    /// once the level is won, nor while birds sent to it have not settled or it releases its
    /// birds, nor when the rule book keeps it where it stood as it last settled (solved, under
    /// the challenge rule), nor in shuffle mode with less than two birds, nor while the tutorial
    /// holds it. A destination is never refused for any of these.
    bool CanTap(const Branch* branch) const { return TakesTaps(branch) && !IsHeld(branch); }
    /// The board's own answer, leaving the tutorial's hold aside.
    bool TakesTaps(const Branch* branch) const;
    /// The tutorial's hold: a held branch cannot be tapped until it is let go (or the board resets).
    void Hold(const Branch& branch, bool held);
    bool IsHeld(const Branch* branch) const;
    bool IsSolved() const;
    void Victory();
    Branch* GetBranch(int index) const;
    /// The branch built from entry `entry` of the level data, wherever the order shuffle put it.
    Branch* GetBranchOfLevelEntry(int entry) const;
    /// The board position of a branch, or -1.
    int IndexOf(const Branch* branch) const;
    /// Counts board resets: a level built, replayed or left changes it.
    int LevelSerial() const { return _levelSerial; }
    bool IsPlaying() const { return _isPlaying; }
    void UpdateBranchSkin();
    void UpdateBirdSkin();

    // Aids.
    bool CanUndo() const;
    bool Undo();
    void UndoMove(const MoveHistory& record);
    bool IsShuffleMode() const { return _isShuffleMode; }
    void ToggleShuffleMode();
    bool Shuffle(Branch& branch);
    bool CanAddBranch() const { return static_cast<int>(_branches.size()) < MAX_BRANCH; }
    void AddBranch();
    void EnableMoveHint() { _isShowMoveHint = true; }
    void DisableMoveHint() { _isShowMoveHint = false; }
    void ShowMoveHint();
    void ClearMoveHint();

    // Read access for the HUD, the tutorial and tests.
    int BranchCount() const { return static_cast<int>(_branches.size()); }
    Branch* SelectedBranch() const { return _selectBranch.get(); }
    int HistoryCount() const { return static_cast<int>(_histories.size()); }
    bool IsMoveHintOn() const { return _isShowMoveHint; }
    /// Every bird of the level in the order it was built, with its pending-flight flag.
    const Flights::Status& BirdFlyingStatus() const { return _flights.Birds(); }
    bool IsPending(const Bird* bird) const { return _flights.IsPending(bird); }
    /// Birds whose move, undo or release flight has not ended yet.
    int PendingFlights() const { return _flights.PendingCount(); }
    LevelBase* levelBase() const { return _levelBase.get(); }
    void SetLevelBase(LevelBase* stage) { _levelBase = stage; }

    // Par and the stuck light.
    /// Tap-moves made since the level was built (an undo takes none back).
    int MovesMade() const { return _movesMade; }
    /// The level's shortest solution as built, once the worker has proven it.
    std::optional<int> ShortestMoves() const { return _shortestMoves; }
    /// The board as it stands can no longer be won without undo or an extra branch. Only a
    /// settled board is judged: the light stays out while anything is on its way.
    bool IsStuck() const { return _isStuck; }
    /// In play, not won, no bird in flight or pending its settle, no solved branch emptying.
    bool IsSettled() const;
    /// The board as it stands, in board order (what the stuck check is asked about).
    LevelData CurrentBoard() const;
    /// Searches on the worker threads give up past these many states: an undecided check
    /// shows nothing.
    static constexpr std::size_t PAR_STATES = 2'000'000;
    static constexpr std::size_t STUCK_STATES = 300'000;

    /// Who hears what the board tells; it must outlive the controller (null: nobody).
    void SetListener(BoardListener* listener) { _listener = listener; }
    /// The records, configuration and catalogues it works with; given before the scene starts.
    void SetServices(BoardServices services) { _services = std::move(services); }
    const BoardServices& Services() const { return _services; }
    /// Connects the board to the application controller: it registers with it, and from then
    /// on tells its listener. A board without one (the test scene) tells nobody.
    void ConnectApplication(IMainController& main);

    /// The world rows the board may use, bottom and top (the screen less the interface); the
    /// board centres itself in them. Unset, it stands where the design put it.
    void SetPlayArea(float bottom, float top);
    bool HasPlayArea() const { return _hasPlayArea; }
    /// The world height the columns stand at: the middle of the play area, or the design's.
    float ColumnY() const;
    /// The most branches a column must have room for: the taller column now, or after the
    /// level's first extra branch (the board keeps that room from the start, so adding one does
    /// not move it).
    int FramingRows() const;
    /// Room kept however small the level (and with no level, in the lobby): the smallest
    /// levels' columns with their extra branch.
    static constexpr int MIN_FRAMING_ROWS = 3;
    /// How far below the play area's middle the board rests, as a share of the area's height,
    /// when it leaves that much room.
    static constexpr float LOW_REST = 0.08f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void PlaceColumns();
    /// The listener while the board is connected to an application controller, else null.
    BoardListener* Tell() const { return _isHasMainController ? _listener : nullptr; }
    /// The answer to a tap that does nothing: an invalid move, or a tap the tutorial holds back.
    void Refuse(Branch& branch);
    void PlaceOffScreen(Bird& bird, const Branch& branch) const;
    /// The world x of the open lane between the columns (the board's middle), and the point
    /// above the view where birds an undo brings back enter it.
    float LaneX() const;
    engine::Vec3 LaneEntry() const;
    engine::Routine WinRoutine();
    SolveRule Rule() const { return freeBranchAfterSolve ? SolveRule::Classic : SolveRule::Challenge; }
    /// The board changed: a lit stuck light is stale; ask about the new board.
    void BoardChanged();
    void SetStuck(bool stuck);

    engine::Ref<LevelBase> _levelBase;
    BoardListener* _listener = nullptr;
    BoardServices _services;
    bool _isShowMoveHint = false;
    bool _isHasMainController = false;
    bool _isPlaying = true;
    bool _isShuffleMode = false;
    std::vector<engine::Ref<Branch>> _branches;
    std::vector<int> _levelEntries;
    int _builtBranches = 0;  // the branches the level was built with  // per board position: the level data entry it was built from
    int _levelSerial = 0;
    Flights _flights;
    std::vector<engine::Ref<const Branch>> _held;
    engine::Ref<Branch> _selectBranch;
    std::vector<MoveHistory> _histories;
    engine::RoutineHandle _winRoutine;
    bool _hasPlayArea = false;
    float _playBottom = 0, _playTop = 0;
    int _movesMade = 0;
    std::optional<int> _shortestMoves;
    bool _isStuck = false;
    bool _stuckCheckDue = false;  // the board changed; ask once it has settled
    // Declared last: destroyed first, so their threads end before anything they might touch.
    SolverWorker _parWorker;
    SolverWorker _stuckWorker;
};

}  // namespace Puzzle
