/*
 * Answers each request by comparing what an entry stored with what the transform or shape holds
 * now. A shape leads to its transform's entry, and that entry has its parents checked first, up to
 * the root. Change travels back down through serials: a matrix worked out again takes a new one,
 * and children and shapes that stored the old one follow. Within one look a checked transform is
 * not read again, so a later move shows only after the next BeginLook.
 */
#include "game/Camera/WorldMatrixCache.h"

#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

namespace Velquin {
namespace {

// Equal to the bit (the vectors' == allows a small error, and -0 and 0 give different products).
template <class T>
bool Same(const T& a, const T& b) {
    static_assert(sizeof(T) == sizeof(float) * (sizeof(T) / sizeof(float)), "floats only");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const engine::Matrix4x4& WorldMatrixCache::WorldOf(const engine::Transform& transform) {
    return Checked(EntryOf(transform)).world;
}

const engine::Matrix4x4& WorldMatrixCache::ShapeToWorld(const engine::ShapeRenderer& shape) {
    return ShapeChecked(shape).shapeToWorld;
}

void WorldMatrixCache::ShapeBox(const engine::ShapeRenderer& shape, engine::Vector3& lo,
                                engine::Vector3& hi) {
    ShapeEntry& e = ShapeChecked(shape);
    if (!e.boxed) {
        BoxOf(e.shapeToWorld, e.boxLo, e.boxHi);
        e.boxed = true;
    }
    lo = e.boxLo;
    hi = e.boxHi;
}

// The unit shape reaches 0.5 each way along its own axes, so a column adds half its absolute value
// to each world axis. A 2x1x1 box turned 90 degrees about y gives halves 0.5, 0.5 and 1.
void WorldMatrixCache::BoxOf(const engine::Matrix4x4& m, engine::Vector3& lo, engine::Vector3& hi) {
    const engine::Vector3 centre(m(0, 3), m(1, 3), m(2, 3));
    engine::Vector3 half;
    for (int c = 0; c < 3; ++c) {
        half.x += std::abs(m(0, c)) * 0.5f;
        half.y += std::abs(m(1, c)) * 0.5f;
        half.z += std::abs(m(2, c)) * 0.5f;
    }
    lo = centre - half;
    hi = centre + half;
}

WorldMatrixCache::ShapeEntry& WorldMatrixCache::ShapeChecked(const engine::ShapeRenderer& shape) {
    const engine::Transform* t = shape.transform();
    ShapeEntry& e = _shapes[&shape];
    // A new entry has a null transform, so first use comes through here too.
    if (e.transform != t) {
        e = ShapeEntry{};
        e.transform = t;
        e.entry = &EntryOf(*t);
    }
    const Entry& world = Checked(*e.entry);
    if (e.worldSerial == world.serial && Same(e.center, shape.center) && Same(e.size, shape.size)) return e;
    // As ShapeRenderer::ShapeToWorld.
    e.shapeToWorld =
        world.world * engine::Matrix4x4::Translate(shape.center) * engine::Matrix4x4::Scale(shape.size);
    e.worldSerial = world.serial;
    e.center = shape.center;
    e.size = shape.size;
    e.boxed = false;
    return e;
}

// Other entries keep pointers to what this returns, so entries may only be dropped all together,
// as Clear does.
WorldMatrixCache::Entry& WorldMatrixCache::EntryOf(const engine::Transform& t) {
    Entry& e = _entries[&t];  // references to an unordered_map's entries survive its growth
    e.transform = &t;
    return e;
}

WorldMatrixCache::Entry& WorldMatrixCache::Checked(Entry& e) {
    if (e.serial != 0 && e.look == _look) return e;
    e.look = _look;
    const engine::Transform& t = *e.transform;
    const engine::Transform* parent = t.parent();
    const Entry* above = nullptr;
    if (parent) {
        // The parent's entry is kept beside the link, so a walk up needs no look-up while it holds.
        if (e.parent != parent || !e.parentEntry) e.parentEntry = &EntryOf(*parent);
        above = &Checked(*e.parentEntry);
    }
    const engine::Vector3 position = t.localPosition(), scale = t.localScale();
    const engine::Quaternion rotation = t.localRotation();
    // The stored parent is still the old one here, which is how a change of parent shows.
    if (e.serial != 0 && e.parent == parent && (!above || e.parentSerial == above->serial) &&
        Same(e.position, position) && Same(e.rotation, rotation) && Same(e.scale, scale))
        return e;
    const engine::Matrix4x4 local = engine::Matrix4x4::TRS(position, rotation, scale);
    e.world = above ? above->world * local : local;
    e.parent = parent;
    e.parentSerial = above ? above->serial : 0;
    e.position = position;
    e.rotation = rotation;
    e.scale = scale;
    // One counter serves all entries, so two matrices never share a serial, and 0 stays free for
    // "not worked out yet".
    e.serial = ++_serials;
    return e;
}

}  // namespace Velquin
