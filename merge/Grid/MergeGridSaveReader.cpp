#include "merge/Grid/MergeGridSaveReader.h"

#include "engine/json/JsonRecord.h"

namespace Velquin {

namespace {
const engine::JsonValue* ArrayMember(const engine::JsonValue& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const engine::JsonValue* member = engine::JsonRecord::FindMember(object, name);
    return member && member->is_array() ? member : nullptr;
}
}  // namespace

MergeGridSaveReader::MergeGridSaveReader(std::string_view text) {
    std::optional<engine::JsonValue> document = engine::Json::Parse(text);
    if (!document) {
        Note("not a JSON document");
        return;
    }
    ReadMatrix(*document);
}

void MergeGridSaveReader::ReadMatrix(const engine::JsonValue& document) {
    const engine::JsonValue* matrix =
        document.is_object() ? engine::JsonRecord::FindMember(document, "matrixSave") : nullptr;
    const engine::JsonValue* rows = matrix ? ArrayMember(*matrix, "listArrays") : nullptr;
    if (!rows) {
        Note("no matrixSave.listArrays");
        return;
    }
    MergeGridSave save;
    save.matrixSave.listArrays.reserve(rows->size());
    for (size_t y = 0; y < rows->size(); ++y) save.matrixSave.Add(ReadRow((*rows)[y], y));
    _save = std::move(save);
}

ListSerializable<MergeSlotSave> MergeGridSaveReader::ReadRow(const engine::JsonValue& row, size_t y) {
    ListSerializable<MergeSlotSave> result;
    const engine::JsonValue* cells = ArrayMember(row, "listCells");
    if (!cells) {
        Note("row " + std::to_string(y) + " has no listCells");
        return result;
    }
    result.listCells.reserve(cells->size());
    for (size_t x = 0; x < cells->size(); ++x) result.Add(ReadCell((*cells)[x], x, y));
    return result;
}

MergeSlotSave MergeGridSaveReader::ReadCell(const engine::JsonValue& cell, size_t x, size_t y) {
    MergeSlotSave result;
    engine::JsonReadContext context;
    if (engine::ReadJson(cell, result, context)) return result;
    Note("cell " + std::to_string(x) + ";" + std::to_string(y) + ": " + context.Reason());
    return MergeSlotSave{};
}

void MergeGridSaveReader::Note(const std::string& problem) {
    if (_problem.empty()) _problem = problem;
}

}  // namespace Velquin
