/*
 * Places objects in a tree: world values are worked out by walking the parent chain on every call,
 * so nothing is cached and nothing needs refreshing after a change. The x and y axes go through 2D
 * matrices, while z is a plain sum of offsets. Reparenting moves the owning pointer between a
 * parent's child list and a scene's root list, and the sibling methods reorder whichever of these
 * lists holds the object.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"

namespace engine {

Affine2 Transform::localMatrix() const {
    return Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::localToWorldMatrix() const {
    Affine2 m = localMatrix();
    // Each ancestor multiplies from the left, so a point passes through the nearest transform
    // first and the root last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    // The inverse of rotation(), which adds the degrees of the whole chain: 90 in the world under
    // a parent at 30 is stored as 60.
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec2 p = localToWorldMatrix().Apply(local.xy());
    float z = local.z;
    // Depth ignores the scale and rotation of the chain: local z 1 in a transform at z 2 whose
    // parent is at z 3 gives 6. InverseTransformPoint subtracts the same offsets.
    for (const Transform* t = this; t; t = t->parent_) z += t->localPosition_.z;
    return {p.x, p.y, z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec2 p = localToWorldMatrix().Inverse().Apply(world.xy());
    float z = world.z;
    for (const Transform* t = this; t; t = t->parent_) z -= t->localPosition_.z;
    return {p.x, p.y, z};
}

namespace {
// Under a parent scaled to zero no local scale can restore the world scale, so the value is kept
// undivided instead of becoming infinite.
float SafeDiv(float a, float b) { return b == 0 ? a : a / b; }
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never below itself

    // These all walk parent_, so they must be read before it changes.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &owner_; });
        if (it != list.end()) { self = std::move(*it); list.erase(it); }
    };
    Scene* oldScene = owner_.scene();
    if (parent_) take(parent_->children_);
    else if (oldScene) take(oldScene->roots_);
    // Reached with nothing altered when neither list owned the object, so it stays where it was.
    if (!self) return;

    parent_ = newParent;
    if (newParent) {
        owner_.scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        Scene* target = oldScene ? oldScene : SceneManager::GetActiveScene();
        owner_.scene_ = target;
        target->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        // parent_ is already the new one here, so the setters convert into its space. Scale is
        // divided: world scale 2 under a parent of 4 becomes 0.5.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    // Comes last, so the world is told once the object is in its new place, and only when the move
    // changed its active state.
    if (wasActive != owner_.activeInHierarchy() && World::Exists()) World::Get().ActivationChanged(owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (owner_.scene() ? &owner_.scene()->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (owner_.scene() ? &owner_.scene()->roots_ : nullptr);
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A, B, C leaves B,
    // C, and then inserts A at the end.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    auto owned = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    const auto* list = parent_ ? &parent_->children_ : (owner_.scene() ? &owner_.scene()->roots_ : nullptr);
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform();
        // A failed descent goes on to the next child of the same name: "a/b" is found even if only
        // the second "a" has a "b".
        if (auto* t = child->transform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk begins at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
