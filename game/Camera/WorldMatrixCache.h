#pragma once
// World matrices of transforms and shapes, kept from one look to the next and worked out again only
// for a transform whose own local values, parent or parent's matrix changed (a shape: its transform,
// centre or size). Each matrix is the one Transform::localToWorldMatrix (ShapeRenderer::ShapeToWorld)
// gives, to the bit: the same products in the same order, only not repeated for what stands still (a
// fight's trees and rocks) or is shared (a body's bones).
//
// Entries are checked by value, never by address alone, so an object made where a destroyed one
// was is looked at afresh. Call BeginLook() before each look at a scene that may have moved since
// the last; within a look every transform is checked once.
#include <cstdint>
#include <unordered_map>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class ShapeRenderer;
class Transform;
}  // namespace engine

namespace Velquin {

class WorldMatrixCache {
public:
    void BeginLook() { ++_look; }
    const engine::Matrix4x4& WorldOf(const engine::Transform& transform);
    const engine::Matrix4x4& ShapeToWorld(const engine::ShapeRenderer& shape);
    // The world box of the shape (BoxOf its ShapeToWorld), kept with the matrix: a framing looks at
    // a fighter's boxes several times a frame, and most of its shapes stand still between the looks.
    void ShapeBox(const engine::ShapeRenderer& shape, engine::Vector3& lo, engine::Vector3& hi);
    // The world box of the unit shape that `shapeToWorld` maps into the world.
    static void BoxOf(const engine::Matrix4x4& shapeToWorld, engine::Vector3& lo, engine::Vector3& hi);
    void Clear() {
        _entries.clear();
        _shapes.clear();
    }
    // Matrices worked out since the cache was made (for tests).
    uint64_t computed() const { return _serials; }

private:
    struct Entry {
        const engine::Transform* transform = nullptr;
        uint64_t look = 0;    // the look it was last checked in
        uint64_t serial = 0;  // changes whenever `world` is worked out again
        const engine::Transform* parent = nullptr;
        Entry* parentEntry = nullptr;  // entries stay where they are until Clear
        uint64_t parentSerial = 0;
        engine::Vector3 position, scale;
        engine::Quaternion rotation;
        engine::Matrix4x4 world;
    };
    struct ShapeEntry {
        const engine::Transform* transform = nullptr;
        Entry* entry = nullptr;  // the transform's
        uint64_t worldSerial = 0;
        engine::Vector3 center, size;
        engine::Matrix4x4 shapeToWorld;
        bool boxed = false;  // boxLo and boxHi are BoxOf(shapeToWorld)
        engine::Vector3 boxLo, boxHi;
    };
    ShapeEntry& ShapeChecked(const engine::ShapeRenderer& shape);
    Entry& EntryOf(const engine::Transform& transform);
    Entry& Checked(Entry& entry);
    std::unordered_map<const engine::Transform*, Entry> _entries;
    std::unordered_map<const engine::ShapeRenderer*, ShapeEntry> _shapes;
    uint64_t _look = 1;
    uint64_t _serials = 0;
};

}  // namespace Velquin
