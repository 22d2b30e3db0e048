#pragma once
// Reads a stored board text cell by cell, so a damaged save still gives back every cell that can be
// read: a row or cell that cannot be read comes back empty, in its place, and the reader says why.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "merge/Grid/MergeGridSave.h"

namespace Velquin {

class MergeGridSaveReader {
public:
    explicit MergeGridSaveReader(std::string_view text);

    // The readable part; nothing when the text is not a board document at all.
    const std::optional<MergeGridSave>& save() const { return _save; }
    // What could not be read (the first problem found); empty when everything was read.
    const std::string& problem() const { return _problem; }

private:
    void ReadMatrix(const engine::JsonValue& document);
    ListSerializable<MergeSlotSave> ReadRow(const engine::JsonValue& row, size_t y);
    MergeSlotSave ReadCell(const engine::JsonValue& cell, size_t x, size_t y);
    void Note(const std::string& problem);

    std::optional<MergeGridSave> _save;
    std::string _problem;
};

}  // namespace Velquin
