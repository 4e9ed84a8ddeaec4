#include "board/Branches.h"

#include "board/Branch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace Puzzle {

void Branches::Sort() {
    const int n = transform().childCount();
    for (int i = 0; i < n; ++i)
        transform().GetChild(i)->SetLocalPosition({0, SPACING * i - SPACING * n * 0.5f, 0});
}

void Branches::AddNewBranch(Branch* branch) {
    if (!branch) return;
    const float half = SPACING * 0.5f;
    // The new lowest branch goes half a step below the current lowest one. An empty column has
    // no lowest branch: measure from the column itself, which gives the one-branch layout.
    const engine::Vec3 p = transform().childCount() > 0 ? transform().GetChild(0)->position() : transform().position();
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Transform& child = *transform().GetChild(i);
        engine::Tweens::LocalMoveY(child, child.localPosition().y + half, 0.25f);
    }
    engine::Ref<Branch> added(branch);
    engine::Ref<Branches> column(this);
    // Targeted at the branch: a level reset that pools it cancels the hand-over.
    engine::Tweens::DelayedCall(branch, 0.25f, [column, added, p, half] {
        if (!added || !column) return;
        engine::Transform& t = added->transform();
        t.SetParent(&column->transform(), true);
        t.SetPosition({p.x, p.y - half, p.z});
        t.SetAsFirstSibling();
        added->gameObject().SetActive(true);
    });
}

}  // namespace Puzzle
