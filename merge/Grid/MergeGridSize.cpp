/*
 * Decodes a board size from content and refuses it when a side is out of range.
 */
#include "merge/Grid/MergeGridSize.h"

#include <string>

#include "engine/resources/FieldCodec.h"

namespace Velquin {

bool VqDecodeField(const engine::JsonValue& json, engine::DecodeContext& context, MergeGridSize& out) {
    engine::Vector2Int size;
    if (!engine::FieldCodec::DecodePlain(json, context, size)) return false;
    // Both ends are allowed: 0 and 64 pass, -1 and 65 do not.
    const auto inRange = [](int side) { return side >= 0 && side <= MergeGridSize::kMaxSide; };
    if (!inRange(size.x) || !inRange(size.y))
        return context.Fail("a board has 0 to " + std::to_string(MergeGridSize::kMaxSide) +
                            " columns and rows, not " + std::to_string(size.x) + " x " +
                            std::to_string(size.y));
    // Written only after both sides passed, so a refused size leaves `out` untouched.
    out = size;
    return true;
}

}  // namespace Velquin
