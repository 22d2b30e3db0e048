#pragma once
// The size of a board as content gives it: columns and rows, each refused past 64 when a document
// is read, so a mistyped size cannot allocate without end.
#include "engine/json/Json.h"
#include "engine/math/Vector2Int.h"

namespace engine {
class DecodeContext;
}

namespace Velquin {

struct MergeGridSize : engine::Vector2Int {
    static constexpr int kMaxSide = 64;

    constexpr MergeGridSize() = default;
    constexpr MergeGridSize(int columns, int rows) : engine::Vector2Int(columns, rows) {}
    constexpr MergeGridSize(engine::Vector2Int size) : engine::Vector2Int(size) {}
};

// [columns, rows], each from 0 to kMaxSide.
bool VqDecodeField(const engine::JsonValue& json, engine::DecodeContext& context, MergeGridSize& out);

}  // namespace Velquin
