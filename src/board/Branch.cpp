#include "board/Branch.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/BirdManager.h"
#include "board/FlightPath.h"
#include "core/IAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace Puzzle {

const int Branch::BirdTrigger = engine::Animator::StringToHash("bird");
const int Branch::BirdCountTrigger = engine::Animator::StringToHash("birdCount");

namespace {
void PlayFlap(const BirdManager* birds, const Bird& bird) {
    auto* audio = IAudio::Player();
    if (audio && birds) audio->PlayOneShot(birds->GetFlap(bird.id), 1);
}
}  // namespace

void Branch::Awake() {
    _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    _sortingGroup = gameObject().GetComponentInChildren<engine::SortingGroup>(true);
    // The branch picture sits on the root or, offset into the screen, on a child named "Sprite".
    _renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!_renderer)
        if (auto* child = transform().Find("Sprite")) _renderer = child->gameObject().GetComponent<engine::SpriteRenderer>();
    _stacks.reserve(STACK_SIZE);
    ResetBranchVariants();
    DisableSortingLayer();
}

std::vector<Bird*> Branch::GetContinuousBird() const {
    std::vector<Bird*> run;
    if (_stacks.empty()) return run;
    Bird* top = Top();
    if (!top) return run;
    for (auto it = _stacks.rbegin(); it != _stacks.rend(); ++it) {
        Bird* b = it->get();
        if (!b || b->id != top->id) break;
        run.push_back(b);
    }
    return run;
}

int Branch::ContinuousCount() const {
    const Bird* top = Top();
    if (!top) return 0;
    int run = 0;
    for (auto it = _stacks.rbegin(); it != _stacks.rend(); ++it, ++run) {
        const Bird* b = it->get();
        if (!b || b->id != top->id) break;
    }
    return run;
}

bool Branch::IsHomogenous() const {
    if (_stacks.empty()) return true;
    const Bird* top = Top();
    for (const auto& b : _stacks)
        if (!b || !top || b->id != top->id) return false;
    return true;
}

bool Branch::CanAction() const {
    return std::none_of(_stacks.begin(), _stacks.end(), [](const engine::Ref<Bird>& b) { return b && b->isFlying; });
}

bool Branch::Contains(const Bird* bird) const {
    return std::any_of(_stacks.begin(), _stacks.end(), [bird](const engine::Ref<Bird>& b) { return b.get() == bird; });
}

std::string Branch::ToString() const {
    std::string text = "Branch " + gameObject().name() + ": ";
    for (auto it = _stacks.rbegin(); it != _stacks.rend(); ++it) {
        if (it != _stacks.rbegin()) text += " - ";
        text += *it ? (*it)->ToString() : std::string("?");
    }
    return text;
}

engine::GameObject* Branch::Slot(int index) const {
    if (index >= 0 && index < static_cast<int>(birdPos.size()))
        if (auto* slot = birdPos[static_cast<size_t>(index)].get()) return slot;
    // A template without enough anchors still perches the bird, on the branch itself.
    return &gameObject();
}

namespace {
// sin(pi * e) on [0, 1] within 1e-5, and exactly 0 at both ends: a polynomial in e * (1 - e),
// cheaper than the library's sine for every flying bird on every frame.
float Hump(float e) {
    const float u = e * (1 - e);
    return u * (3.1423527f + u * (3.1249803f + u * 1.2220485f));
}
}  // namespace

float Branch::FlightLift(engine::Vec3 from) {
    // Coming down from above needs the hump to outweigh a start below the slot (the path's
    // slope at the end is from.y + pi * lift).
    return 0.5f + std::max(0.f, -from.y) * 0.42f;
}

bool Branch::Add(Bird* bird, bool randomness, float delay, std::optional<float> laneX) {
    if (!bird) return false;
    if (IsFull()) {
        engine::Log::Warning(fmt::format("Branch is full: {0}", ToString()));
        return false;
    }
    _stacks.emplace_back(bird);
    const int index = Size() - 1;
    engine::GameObject* slot = Slot(index);
    bird->SetOrder(index + 5);
    bird->Flying();
    const float time = randomness ? 1 + engine::Random::Range(-0.25f, 0.25f) : 1.0f;
    bird->transform().SetParent(&slot->transform(), true);
    // A bird still flying elsewhere is redirected: its earlier landing never happens.
    engine::Tweens::Kill(&bird->gameObject());
    bird->isFlying = true;
    PlayFlap(birds.get(), *bird);
    // Flying to the anchor's local origin lands in the slot even if the column slides meanwhile.
    // The path bows upwards and comes down onto the slot from above, so a bird never passes
    // through the wood it lands on; a late start (a bird further back in a run) still lands
    // when the flight time is up.
    const float lead = std::clamp(delay, 0.f, time * 0.5f);
    const engine::Vec3 from = bird->transform().localPosition();
    engine::Ref<Branch> self(this);
    // The tween targets the bird's object and dies with it unrun, so the path may hold its
    // transform bare: a setter this small is kept inside the tween, not on the heap.
    engine::Transform* flying = &bird->transform();
    engine::Tween* tween = nullptr;
    if (laneX) {
        // By the lane: the way is worked out in the world and kept on the bird in the slot's
        // space, like the bow below.
        const engine::Transform& anchor = slot->transform();
        bird->route = FlightPath::ByLane(anchor.TransformPoint(from), anchor.position(), *laneX)
                          .Mapped([&anchor](engine::Vec3 p) { return anchor.InverseTransformPoint(p); });
        const FlightPath* way = &bird->route;
        auto path = [flying, way](float e) { flying->SetLocalPosition(way->At(e)); };
        static_assert(engine::Tween::Setter<float>::Fits<decltype(path)>());
        tween = &engine::Tweens::To<float>([] { return 0.f; }, path, 1.f, time - lead);
    } else {
        const float lift = FlightLift(from);
        auto path = [flying, from, lift](float e) {
            const float k = 1 - e;
            flying->SetLocalPosition({from.x * k, from.y * k + lift * Hump(e), from.z * k});
        };
        static_assert(engine::Tween::Setter<float>::Fits<decltype(path)>());
        tween = &engine::Tweens::To<float>([] { return 0.f; }, path, 1.f, time - lead);
    }
    tween->SetDelay(lead)
        .SetTarget(&bird->gameObject())
        .OnComplete([self, bird, index] {
        // A branch that went back to the pool meanwhile no longer holds the bird: no landing there.
        // (The bird is alive: the tween on its object never completes after it.)
        if (self && self->Contains(bird)) self->Land(*bird, index);
    });
    return true;
}

void Branch::Land(Bird& bird, int index) {
    bird.SetOrder(index + 1);
    bird.isFlying = false;
    bird.Grounding();
    if (bird.direction != direction) {
        bird.Flip();
        bird.direction = direction;
    }
    engine::Ref<Bird> landed(&bird);
    // Real time: a stopped game clock does not hold the settle back.
    engine::Tweens::DelayedCall(this, 0.5f, [this, landed] { Settle(landed); });
}

void Branch::Settle(const engine::Ref<Bird>& bird) {
    engine::Ref<Branch> self(this);
    if (OnSettle) OnSettle(this);
    if (!self) return;
    if (_animator) {
        _animator->SetTrigger(BirdTrigger);
        _animator->SetInteger(BirdCountTrigger, Size());
    }
    // A bird that has already been moved on is pending its new flight, not this one.
    if (OnFlyingFinish && bird && Contains(bird.get()) && !bird->isFlying) OnFlyingFinish(bird.get());
    if (!self || !gameObject().activeInHierarchy()) return;
    if (CanAction() && IsSolve()) {
        if (freeAfterSolve) {
            if (OnSolve) OnSolve(this);
            if (self && gameObject().activeInHierarchy()) StartCoroutine(FreeAllBirdRoutine());
        }
    }
}

Bird* Branch::Pop() {
    if (_stacks.empty()) return nullptr;
    if (_animator) _animator->SetInteger(BirdCountTrigger, Size() - 1);
    Bird* bird = _stacks.back().get();
    _stacks.pop_back();
    return bird;
}

engine::Routine Branch::FreeAllBirdRoutine() {
    _isReleasing = true;
    // Only the birds perched when the release starts leave. The branch is a valid destination
    // throughout, and a bird moved onto it meanwhile must not be swept off with them.
    const Stack leaving = _stacks;
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        const engine::Ref<Bird> bird = *it;
        auto at = std::find(_stacks.begin(), _stacks.end(), bird);
        if (!bird || at == _stacks.end()) continue;
        _stacks.erase(at);
        // A bird still landing here leaves instead; it must not land afterwards.
        engine::Tweens::Kill(&bird->gameObject());
        bird->isFlying = false;
        bird->Flying();
        bird->EnableParticleEffect();
        const engine::Vec3 base = target ? target->transform().position() : transform().position();
        const float dx = engine::Random::Range(-1.5f, 1.5f);
        const float dy = engine::Random::Range(-1.5f, 1.5f);
        PlayFlap(birds.get(), *bird);
        engine::Ref<Branch> self(this);
        engine::Tweens::Move(bird->transform(), base + engine::Vec3{dx, dy, 0}, 1.5f).OnComplete([self, bird] {
            if (self && bird && self->OnFlyingFinish) self->OnFlyingFinish(bird.get());
        });
        co_await engine::WaitForSeconds(0.05);
    }
    _isReleasing = false;
    if (OnSettle) OnSettle(this);
}

engine::Routine Branch::FreeAllBirdDelayRoutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    co_await FreeAllBirdRoutine();
}

void Branch::FreeAllBirdDelay(float delay) {
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(FreeAllBirdDelayRoutine(delay));
}

void Branch::HighlightBirds() {
    for (Bird* b : GetContinuousBird()) b->Highlight();
}

void Branch::UnHighlightBirds() {
    for (auto& b : _stacks)
        if (b) b->UnHighlight();
}

void Branch::SetStatus(bool valid) {
    if (!status) return;
    status->SetEnabled(true);
    status->sprite = valid ? icOk : icWrong;
}

void Branch::ClearStatus() {
    if (status) status->SetEnabled(false);
}

void Branch::ShowRefusal() {
    engine::SpriteRenderer* mark = refusal.get();
    if (!mark) return;
    engine::GameObject* key = &mark->gameObject();
    // Keyed on the cross, so the shake never stops the column's slides or a settle.
    engine::Tweens::Kill(key);
    if (!_refusing) _refusalRestX = transform().localPosition().x;
    _refusing = true;
    mark->sprite = icWrong;
    mark->SetEnabled(true);
    // Just past the last perch, towards the middle of the screen: it never covers a bird.
    const engine::Vec3 tip = Slot(STACK_SIZE - 1)->transform().position();
    const float inward = direction == BranchDirection::LEFT ? 1.f : -1.f;
    mark->transform().SetPosition({tip.x + inward * 0.62f, tip.y + 0.32f, tip.z});
    engine::Ref<Branch> self(this);
    const float rest = _refusalRestX;
    auto shake = [self, rest](float u) {
        if (!self) return;
        // Three quick swings along the branch, dying away.
        const float offset = 0.12f * std::sin(u * 6 * 3.14159265f) * (1 - u);
        auto p = self->transform().localPosition();
        self->transform().SetLocalPosition({rest + offset, p.y, p.z});
    };
    engine::Tweens::To<float>([] { return 0.f; }, shake, 1.f, REFUSAL_TIME)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(key)
        .OnComplete([self, rest] {
            if (!self) return;
            auto p = self->transform().localPosition();
            self->transform().SetLocalPosition({rest, p.y, p.z});
            self->_refusing = false;
        });
    // The cross stays a moment longer than the shake.
    engine::Tweens::DelayedCall(key, REFUSAL_TIME + 0.25f, [self] {
        if (self && self->refusal) self->refusal->SetEnabled(false);
    });
}

void Branch::UpdateStatus() {
    if (status) status->flipX = direction == BranchDirection::RIGHT;
}

void Branch::EnableSortingLayer() {
    if (_sortingGroup) _sortingGroup->SetEnabled(true);
}

void Branch::DisableSortingLayer() {
    if (_sortingGroup) _sortingGroup->SetEnabled(false);
}

void Branch::UpdateSortingLayer(int orderInLayer) {
    if (_sortingGroup) _sortingGroup->sortingOrder = orderInLayer;
}

void Branch::ChangeBranchVariants(const std::vector<std::shared_ptr<engine::Sprite>>& newVariants) {
    if (newVariants.empty() || !_renderer) return;
    _renderer->sprite =
        newVariants[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(newVariants.size())))];
}

void Branch::Shuffle() {
    const int r = ContinuousCount();
    for (int i = 0; i < r; ++i) {
        Bird* b = Pop();
        _stacks.insert(_stacks.begin(), engine::Ref<Bird>(b));
    }
    engine::Ref<Branch> self(this);
    for (int p = Size() - 1; p >= 0; --p) {
        engine::Ref<Bird> bird = _stacks[static_cast<size_t>(p)];
        if (!bird) continue;
        // A bird still flying in is re-aimed at its new slot; its arrival is then its landing.
        const bool wasFlying = bird->isFlying;
        engine::Tweens::Kill(&bird->gameObject());
        bird->Flying();
        bird->SetOrder(p);
        engine::Tweens::Move(bird->transform(), Slot(p)->transform().position(), 0.5f)
            .OnComplete([self, bird, p, wasFlying] {
                if (!self || !bird) return;
                if (wasFlying) {
                    self->Land(*bird, p);
                    return;
                }
                bird->Grounding();
                if (self->_animator) {
                    self->_animator->SetTrigger(BirdTrigger);
                    self->_animator->SetInteger(BirdCountTrigger, self->Size());
                }
            });
    }
}

void Branch::OnPointerDown(const engine::PointerEventData& /*e*/) {
    engine::Ref<Branch> self(this);
    if (OnClick) OnClick(this);
    if (!self || !OnClickTutorial) return;
    // A copy: the tutorial clears (or sets anew) its listener from inside the call.
    const auto tutorial = OnClickTutorial;
    tutorial(this);
}

void Branch::OnDespawned() {
    // Nothing scheduled for the last level may reach this branch in the next one.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(&gameObject());
    StopAllCoroutines();
    _isReleasing = false;
    _stacks.clear();
    // A tutorial's hold on this spawn ends with it (its Ref reads null from now on).
    OnClickTutorial = nullptr;
    if (_animator) _animator->SetInteger(BirdCountTrigger, 0);
    if (refusal) {
        engine::Tweens::Kill(&refusal->gameObject());
        refusal->SetEnabled(false);
    }
    _refusing = false;
    transform().SetLocalPosition(engine::Vec3::Zero());
    ClearStatus();
    ResetBranchVariants();
}

}  // namespace Puzzle
