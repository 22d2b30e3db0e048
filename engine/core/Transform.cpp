/*
 * Derives world-space values by combining local values up the parent chain, and turns world-space
 * writes back into local ones. Nothing world-space is stored, so a change to a parent shows in the
 * next read of its descendants, and each read costs a walk to the root. Writes end in a local
 * field and raise _version, which worldStamp folds into its result. Child order and parent links
 * are read from and changed through GameObject.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

// Stores the local position that TransformPoint maps back to pos. With a parent at x = 10 and
// scale 2, a world x of 14 becomes local (14 - 10) / 2 = 2.
void Transform::SetPosition(const Vector3& pos) {
    const Transform* p = parent();
    _localPosition = p ? p->InverseTransformPoint(pos) : pos;
    ++_version;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

// World rotation is parent * local, so the parent's inverse has to be multiplied on the left;
// swapping the factors gives another rotation whenever the two don't commute.
void Transform::SetRotation(const Quaternion& q) {
    const Transform* p = parent();
    _localRotation = p ? Quaternion::Inverse(p->rotation()) * q : q;
    ++_version;
}

// Multiplies axis by axis: a parent scale of (2, 1, 1) over a local (3, 1, 1) gives (6, 1, 1).
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

uint64_t Transform::worldStamp() const {
    // FNV-1a over each level's identity and write count. Up the objects, whose parent links form one
    // chain of loads, while each level's transform is read beside it (physics asks for every
    // collider on every fixed step).
    uint64_t h = 0xcbf29ce484222325ull;
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        const Transform* t = g->transform();
        // The address goes in beside the count so that moving to another parent changes the stamp
        // even when both parents have equal write counts. The result only serves for equality
        // checks; a larger stamp is not a newer one.
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 0x100000001b3ull;
        h = (h ^ t->_version) * 0x100000001b3ull;
    }
    return h;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // was and no write is counted.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The world case needs the full world rotation and so goes through SetRotation.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the pivot by q, then turns the object by the same q, so it keeps the
    // same side towards the pivot.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection only rotates, so a Self move of length 2 covers 2 world units whatever
    // the scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Into each parent's space in turn, up to the world.
    Vector3 v = p;
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        const Transform* t = g->transform();
        // Scale, then rotate, then translate, the order InverseTransformPoint undoes. Without
        // rotation, a point at x = 1 under scale 2 and position 3 becomes 5, and a parent at 10
        // with scale 1 makes it 15.
        v = t->_localPosition + t->_localRotation * Vector3::Scale(t->_localScale, v);
    }
    return v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Transform* par = parent();
    // The outermost parent must be undone first, hence the recursion before this level's own
    // position, rotation and scale are removed.
    Vector3 inParent = par ? par->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to zero has no inverse; it yields 0 and keeps infinities and NaN from the
    // division out of the result.
    auto safeDiv = [](float a, float s) { return std::fabs(s) > 1e-12f ? a / s : 0.0f; };
    return {safeDiv(v.x, _localScale.x), safeDiv(v.y, _localScale.y), safeDiv(v.z, _localScale.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // Subtracting the image of the origin cancels the translation and leaves rotation and scale,
    // whereas TransformDirection applies rotation alone.
    return TransformPoint(v) - TransformPoint(Vector3::zero());
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3::zero());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

// Walks one name per level and takes the first child that matches, without going back to try a
// later sibling of the same name. An empty path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children()) {
            if (child->name() == head) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // Without a slash, head was the whole remaining path, so emptying path ends the loop with
        // current as the result.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    return gameObject()->SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject()->SetSiblingIndex(1 << 30);
}

}  // namespace engine
