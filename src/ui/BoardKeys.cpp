/*
 * Turns key presses into the calls a pointer would make on the board's branches and the helper
 * buttons, and draws a ring round the focused branch. Each frame Update first settles whether the
 * board may hear keys, then follows mouse presses and the tutorial's pointed branch, and after
 * that acts on arrows, Space or Return, digits and letters. The focus and the flag that shows the
 * ring are the shared state: key handling changes them, and LateUpdate turns them into the ring's
 * place and size. Screen order is worked out afresh from current positions whenever a key needs
 * it.
 */
#include "ui/BoardKeys.h"

#include <algorithm>
#include <cmath>

#include "board/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/Transform.h"
#include "tutorial/TutorialManager.h"
#include "ui/ButtonItem.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

using engine::KeyCode;
using engine::Input;

namespace {

// Popups are direct children of the controller's transform, so one active child is enough to mean
// open. Without a HUD or a popup controller the answer is no.
bool AnyPopupOpen(const UIGameController* hud) {
    auto* popups = hud ? hud->Popups() : nullptr;
    if (!popups) return false;
    engine::Transform& holder = popups->transform();
    for (int i = 0; i < holder.childCount(); ++i)
        if (holder.GetChild(i)->gameObject().activeSelf()) return true;
    return false;
}

// The click a pointer would give the button: its handler when on, its refusal when off.
void Press(engine::ui::Button* button) {
    // A button that is hidden, itself or through a parent, ignores its key; a null button is
    // ignored too, so callers need no check.
    if (button && button->gameObject().activeInHierarchy()) button->OnPointerClick({});
}

// Where a branch shows on screen: the middle of its perches, a little above them.
engine::Vec3 Middle(const Puzzle::Branch& b) {
    // Needs two perches with both ends present, else the branch's own position serves. End perches
    // at (-3, 2) and (-1, 2) give (-2, 2.36).
    if (b.birdPos.size() >= 2 && b.birdPos.front() && b.birdPos.back()) {
        const engine::Vec3 a = b.birdPos.front()->transform().position(), z = b.birdPos.back()->transform().position();
        return {(a.x + z.x) / 2, (a.y + z.y) / 2 + 0.36f, 0};
    }
    return b.transform().position();
}

}  // namespace

void BoardKeys::Awake() {
    // A world object of its own, drawn over the birds; it lives as long as the HUD.
    engine::GameObject* ring = engine::GameObject::Create("FocusRing");
    // The ring outlives scene loads, so OnDestroy has to destroy it by hand.
    engine::SceneManager::DontDestroyOnLoad(ring);
    auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprites::Load("Sprites/Board/FocusRing");
    renderer->sortingOrder = 40;
    renderer->SetEnabled(false);
    _ring = renderer;
    // The dump callback holds a checked reference instead of a bare this, and answers null once
    // the component is gone.
    engine::Ref<BoardKeys> self(this);
    _dumpId = engine::StateDump::Add("focus", [self]() -> engine::Json {
        if (!self) return nullptr;
        auto* game = self->Board();
        const int index = game && self->_focus ? game->IndexOf(self->_focus.get()) : -1;
        return {{"ring", self->_ring && self->_ring->enabled()}, {"branch", index >= 0 ? engine::Json(index) : engine::Json(nullptr)}};
    });
}

void BoardKeys::OnDestroy() {
    engine::StateDump::Remove(_dumpId);
    if (auto* ring = _ring.get()) engine::Destroy(&ring->gameObject());
}

Puzzle::GameController* BoardKeys::Board() const { return hud ? hud->Board() : nullptr; }

std::vector<Puzzle::Branch*> BoardKeys::ScreenOrder() const {
    std::vector<Puzzle::Branch*> order;
    auto* game = Board();
    if (!game) return order;
    for (int i = 0; i < game->BranchCount(); ++i)
        if (auto* b = game->GetBranch(i); b && b->gameObject().activeInHierarchy()) order.push_back(b);
    // Heights no more than 0.05 apart count as one row: y 1.00 and 1.03 are compared by x, while
    // 1.00 and 1.20 put the higher one first.
    std::stable_sort(order.begin(), order.end(), [](Puzzle::Branch* a, Puzzle::Branch* b) {
        const engine::Vec3 pa = Middle(*a), pb = Middle(*b);
        if (std::fabs(pa.y - pb.y) > 0.05f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return order;
}

// Listening needs the playing layout, a board, and no popup either now or at the previous Update,
// which _popupSeen remembers.
bool BoardKeys::BoardListens() const {
    auto* h = hud.get();
    return h && h->layout() == UIGameController::Layout::Playing && Board() && !_popupSeen && !AnyPopupOpen(hud.get());
}

void BoardKeys::Update() {
    // A popup closed by this frame's key (Escape, Return) took that key: the board waits a frame.
    const bool popupNow = AnyPopupOpen(hud.get());
    // Must run before _popupSeen is overwritten, since BoardListens needs last frame's value.
    // Swapped, a popup closed just before this Update would let the same key reach the board.
    const bool listens = BoardListens();
    _popupSeen = popupNow;
    const bool pointerDown = Input::pointerPressed();
    // The moment of pressing hides the ring, so a pointer still held down does not hide it again
    // after a key has shown it.
    if (pointerDown && !_pointerWasDown) _ringShown = false;
    _pointerWasDown = pointerDown;
    // A step that points at a branch starts the focus there (the ring shows with the next key).
    auto* tutorials = hud ? hud->tutorials.get() : nullptr;
    Puzzle::Branch* pointed = tutorials ? tutorials->PointedBranch() : nullptr;
    // Acts on a change alone, so a step that keeps pointing at one branch does not pull the focus
    // back each frame. It comes before the listens check, so a change under an open popup is
    // followed too. When the pointing ends, the focus stays where it is.
    if (pointed != _pointed.get()) {
        _pointed = pointed;
        if (pointed) _focus = pointed;
    }
    if (!listens) return;

    for (KeyCode key : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right})
        if (Input::GetKeyDown(key)) MoveFocus(key);
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) {
        // With the ring hidden or the focus gone, the first press just brings the ring up and the
        // next one takes the branch. KeyCode::None stands for no direction.
        if (!_ringShown || !_focus) MoveFocus(KeyCode::None);
        else Take(_focus.get());
    }
    for (int digit = 0; digit <= 9; ++digit) {
        if (!Input::GetKeyDown(engine::KeyFromChar(static_cast<char>('0' + digit)))) continue;
        const auto order = ScreenOrder();
        // Key 1 is index 0 and key 9 is index 8, while 0 stands for the tenth branch. With six
        // branches, key 7 gives index 6, which is past the end and does nothing.
        const size_t at = digit == 0 ? 9 : static_cast<size_t>(digit - 1);
        if (at < order.size()) {
            _focus = order[at];
            _ringShown = true;
            Take(order[at]);
        }
    }
    auto* h = hud.get();
    auto item = [](const engine::Ref<ButtonItem>& i) { return i ? i->button.get() : nullptr; };
    if (Input::GetKeyDown(engine::KeyFromChar('u'))) Press(item(h->BtnUndo));
    if (Input::GetKeyDown(engine::KeyFromChar('s'))) Press(item(h->BtnShuffle));
    if (Input::GetKeyDown(engine::KeyFromChar('b'))) Press(item(h->BtnAddBranch));
    if (Input::GetKeyDown(engine::KeyFromChar('r'))) Press(h->BtnReplay.get());
}

void BoardKeys::MoveFocus(KeyCode key) {
    const auto order = ScreenOrder();
    if (order.empty()) return;
    // The step waits for its branch: one key takes the focus there, from wherever it was.
    if (auto* pointed = _pointed.get(); pointed && _focus.get() != pointed &&
                                        std::find(order.begin(), order.end(), pointed) != order.end()) {
        // A pointed branch that is inactive is not in the order, so it does not capture the focus
        // here.
        _focus = pointed;
        _ringShown = true;
        return;
    }
    Puzzle::Branch* current = _focus.get();
    // A focus that is gone or switched off is not known, and the ring then restarts on the top
    // branch.
    const bool known = current && std::find(order.begin(), order.end(), current) != order.end();
    // The first key shows the ring where it was, or on the first branch; it does not move yet.
    if (!_ringShown || !known) {
        _focus = known ? current : order.front();
        _ringShown = true;
        return;
    }
    const engine::Vec3 from = Middle(*current);
    Puzzle::Branch* best = nullptr;
    float bestDistance = 1e9f;
    // Keeps the nearest candidate in the key's direction. The strict comparison lets the earlier
    // one win a tie: with branches 0.5 above and 0.5 below, a sideways key takes the upper, as the
    // order runs from the top.
    for (Puzzle::Branch* b : order) {
        if (b == current) continue;
        const engine::Vec3 p = Middle(*b);
        const bool sameColumn = b->direction == current->direction;
        float distance = 0;
        switch (key) {
            case KeyCode::Up:
                if (!sameColumn || p.y <= from.y) continue;
                distance = p.y - from.y;
                break;
            case KeyCode::Down:
                if (!sameColumn || p.y >= from.y) continue;
                distance = from.y - p.y;
                break;
            case KeyCode::Left:
            case KeyCode::Right: {
                const auto side = key == KeyCode::Left ? Puzzle::BranchDirection::LEFT : Puzzle::BranchDirection::RIGHT;
                // Crossing needs the other column: Left from a left branch finds no candidate, and
                // the focus stays.
                if (b->direction != side || sameColumn) continue;
                distance = std::fabs(p.y - from.y);
                break;
            }
            default:
                continue;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = b;
        }
    }
    if (best) _focus = best;
}

void BoardKeys::Take(Puzzle::Branch* branch) {
    // Exactly what a finger on the branch does: the board's tap handling, then the tutorial's.
    if (branch) branch->OnPointerDown({});
}

void BoardKeys::LateUpdate() { PlaceRing(); }

void BoardKeys::PlaceRing() {
    auto* ring = _ring.get();
    if (!ring) return;
    Puzzle::Branch* b = _focus.get();
    const auto* h = hud.get();
    // An inactive branch or another layout hides the ring without clearing _ringShown, so it comes
    // back by itself when both conditions hold again.
    const bool show = _ringShown && b && b->gameObject().activeInHierarchy() && h &&
                      h->layout() == UIGameController::Layout::Playing;
    ring->SetEnabled(show);
    if (!show) return;
    const engine::Vec3 m = Middle(*b);
    ring->transform().SetPosition(m);
    // The width used when the perches cannot be measured. Otherwise it is the distance between the
    // end perches plus 1.3: x -3 and -0.5 give 3.8.
    float span = 4.2f;
    if (b->birdPos.size() >= 2 && b->birdPos.front() && b->birdPos.back())
        span = std::fabs(b->birdPos.back()->transform().position().x - b->birdPos.front()->transform().position().x) + 1.3f;
    ring->size = {span, 1.2f};
}
