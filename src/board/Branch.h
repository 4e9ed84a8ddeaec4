#pragma once
// One perch of the board: a stack of at most four birds, their slots, the tap events, the
// fly-in, settle and solve steps, and the release of all birds off the screen.
//
// The stack changes at once; the flights on screen follow. Game logic reads only the stack,
// never the screen. Whether the branch may be tapped is the board's answer (GameController::
// CanTap), not the branch's: the branch tells the board when its birds settle.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Bird.h"
#include "board/BranchDirection.h"
#include "engine/render/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/MoveRules.h"

namespace Puzzle {

class BirdManager;

class Branch : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr int STACK_SIZE = MoveRules::STACK_SIZE;
    static const int BirdTrigger;
    static const int BirdCountTrigger;

    using Stack = std::vector<engine::Ref<Bird>>;  // index 0 is the bottom bird

    std::vector<engine::Ref<engine::GameObject>> birdPos;
    BranchDirection direction = BranchDirection::LEFT;
    std::function<void(Branch*)> OnClick;
    std::function<void(Branch*)> OnClickTutorial;
    std::function<void(Branch*)> OnSolve;
    std::function<void(Bird*)> OnFlyingFinish;
    /// Where a bird's flap sound comes from; the board sets it (null: a silent flight).
    engine::Ref<BirdManager> birds;
    /// Raised at every settle after a landing and when a release has taken the last of its
    /// birds: the birds sent here so far stand still (or are gone).
    std::function<void(Branch*)> OnSettle;
    bool freeAfterSolve = true;
    engine::Ref<engine::GameObject> target;
    std::vector<std::shared_ptr<engine::Sprite>> variants;
    engine::Ref<engine::SpriteRenderer> status;
    /// The cross of a refused move; apart from the move hint's mark, which clears on every tap.
    engine::Ref<engine::SpriteRenderer> refusal;
    std::shared_ptr<engine::Sprite> icWrong, icOk;

    // Queries.
    int Size() const { return static_cast<int>(_stacks.size()); }
    bool IsEmpty() const { return _stacks.empty(); }
    bool IsFull() const { return Size() >= STACK_SIZE; }
    Bird* Top() const { return _stacks.empty() ? nullptr : _stacks.back().get(); }
    /// The run of same-coloured birds on top, top bird first; empty for an empty branch.
    std::vector<Bird*> GetContinuousBird() const;
    /// How many birds that run holds (counted without building the list).
    int ContinuousCount() const;
    bool IsHomogenous() const;
    bool IsSolve() const { return IsFull() && IsHomogenous(); }
    /// No bird on the branch is still in the air.
    bool CanAction() const;
    /// True while the release is taking birds off this branch.
    bool IsReleasing() const { return _isReleasing; }
    Stack Snapshot() const { return _stacks; }
    const Stack& Birds() const { return _stacks; }
    bool Contains(const Bird* bird) const;
    std::string ToString() const;

    // Changes.
    /// Perches the bird on the next slot; its flight there starts `delay` seconds late (at most
    /// half the flight) and still lands when the flight time is up. With `laneX` (the world x
    /// of the open lane between the columns) the bird comes by the lane (FlightPath), passing
    /// over no other branch's birds; without, it hops there in a bow (the level's build, a
    /// shuffle on its own branch).
    bool Add(Bird* bird, bool randomness, float delay = 0, std::optional<float> laneX = std::nullopt);
    /// How high a flight from `from` (slot space) bows above its straight line, world units.
    static float FlightLift(engine::Vec3 from);
    Bird* Pop();
    engine::Routine FreeAllBirdRoutine();
    void FreeAllBirdDelay(float delay);
    void FreeAllBird() { FreeAllBirdDelay(1); }
    void HighlightBirds();
    void UnHighlightBirds();
    void SetStatus(bool valid);
    void ClearStatus();
    /// A move here was refused: the branch shakes briefly and shows a cross.
    void ShowRefusal();
    /// True while the refusal's shake and cross show.
    bool IsShowingRefusal() const { return _refusing; }
    static constexpr float REFUSAL_TIME = 0.4f;
    void UpdateStatus();
    void EnableSortingLayer();
    void DisableSortingLayer();
    void UpdateSortingLayer(int orderInLayer);
    void ChangeBranchVariants(const std::vector<std::shared_ptr<engine::Sprite>>& newVariants);
    void ResetBranchVariants() { ChangeBranchVariants(variants); }
    void Shuffle();

    // Presentation state, for tests and the renderer.
    engine::SpriteRenderer* renderer() const { return _renderer.get(); }
    engine::SortingGroup* sortingGroup() const { return _sortingGroup.get(); }
    engine::Animator* animator() const { return _animator.get(); }

    void OnPointerDown(const engine::PointerEventData& e) override;
    void Awake() override;
    void OnDespawned() override;

private:
    engine::GameObject* Slot(int index) const;
    void Land(Bird& bird, int index);
    void Settle(const engine::Ref<Bird>& bird);
    engine::Routine FreeAllBirdDelayRoutine(float delay);

    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    Stack _stacks;
    engine::Ref<engine::Animator> _animator;
    bool _isReleasing = false;
    bool _refusing = false;
    float _refusalRestX = 0;
};

}  // namespace Puzzle
