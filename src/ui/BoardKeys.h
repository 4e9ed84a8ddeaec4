#pragma once
// Keyboard play on the board: a focus ring on one branch, moved with the arrow keys (up and down
// in a column, left and right across) and taken with Space or Return; 1-9 and 0 take the
// branches in their order on screen (rows from the top, left before right). U, S, B and R press
// the undo, shuffle, extra-branch and replay buttons. Every key goes through what a pointer
// would reach (the branch's own tap handling, the button's click), so tutorial steps waiting for
// a tap and switched-off buttons answer as they do to a finger; while a step points at a branch,
// the focus starts there and any arrow key away from it brings it back. A mouse click hides the ring.
// While a popup is open the board hears no keys: the popup's keys win.
#include <vector>

#include "board/Branch.h"
#include "board/GameController.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/render/SpriteRenderer.h"

class UIGameController;

class BoardKeys : public engine::Component {
public:
    engine::Ref<UIGameController> hud;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The branches in their order on screen: rows from the top, left before right.
    std::vector<Puzzle::Branch*> ScreenOrder() const;

    bool IsRingShown() const { return _ringShown; }
    Puzzle::Branch* Focused() const { return _focus.get(); }
    const engine::SpriteRenderer* Ring() const { return _ring.get(); }

private:
    bool BoardListens() const;
    /// The HUD's board, null while there is none.
    Puzzle::GameController* Board() const;
    void MoveFocus(engine::KeyCode key);
    void Take(Puzzle::Branch* branch);
    void PlaceRing();

    engine::Ref<Puzzle::Branch> _focus;
    engine::Ref<Puzzle::Branch> _pointed;  // the branch the tutorial's step points at, when one does
    engine::Ref<engine::SpriteRenderer> _ring;
    bool _ringShown = false;
    bool _pointerWasDown = false;
    bool _popupSeen = false;
    int _dumpId = 0;
};
