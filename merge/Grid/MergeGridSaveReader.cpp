#include "merge/Grid/MergeGridSaveReader.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/json/JsonRecord.h"

namespace Velquin {

namespace {

// The text the game writes itself (members in their order, no spaces, integers) read straight from
// the characters, without building a document: a board is read at every start. Anything else, valid
// or not, is left to the document reader.
class CompactSaveScanner {
public:
    explicit CompactSaveScanner(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    // Fills `out` while it scans, so after a false return it may hold some of the rows and has to
    // be thrown away. The last test refuses trailing characters, even a single newline.
    bool Read(MergeGridSave& out) {
        if (!Literal(R"({"matrixSave":{"listArrays":[)")) return false;
        if (!At(']')) {
            do {
                out.matrixSave.Add({});
                if (!ReadRow(out.matrixSave.listArrays.back())) return false;
            } while (Next(','));
        }
        // Count has to be an integer but is not compared with the number of rows read; the rows
        // themselves decide the height.
        return Literal(R"(],"Count":)") && SkipInteger() && Literal("}}") && _at == _end;
    }

private:
    bool ReadRow(ListSerializable<MergeSlotSave>& row) {
        if (!Literal(R"({"listCells":[)")) return false;
        if (!At(']')) {
            do {
                row.Add({});
                if (!ReadCell(row.listCells.back())) return false;
            } while (Next(','));
        }
        return Literal(R"(],"Count":)") && SkipInteger() && Literal("}");
    }
    bool ReadCell(MergeSlotSave& cell) {
        // Read as a plain integer and cast below, so a number that matches no enumerator passes
        // through unchanged.
        int32_t family = 0;
        if (!Literal(R"({"isEmpty":)") || !Bool(cell.isEmpty) || !Literal(R"(,"objectSave":{"tier":)") ||
            !Int32(cell.objectSave.tier) || !Literal(R"(,"famillyType":)") || !Int32(family) ||
            !Literal("}}"))
            return false;
        cell.objectSave.famillyType = static_cast<MergeFamily>(family);
        return true;
    }
    // Moves on only after a full match. A miss leaves the position alone, which lets Bool try
    // "false" after "true" has failed.
    bool Literal(std::string_view text) {
        if (static_cast<size_t>(_end - _at) < text.size() || std::string_view(_at, text.size()) != text)
            return false;
        _at += text.size();
        return true;
    }
    bool At(char c) const { return _at != _end && *_at == c; }
    // Takes `c` when it comes next.
    bool Next(char c) {
        if (_at == _end || *_at != c) return false;
        ++_at;
        return true;
    }
    bool Bool(bool& out) {
        out = Literal("true");
        return out || Literal("false");
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // A JSON integer as the writer forms it (no leading zeros, no "-0"), of at most `maxDigits`.
    bool Integer(int64_t& out, int maxDigits) {
        const bool negative = Next('-');
        if (_at == _end || !IsDigit(*_at)) return false;
        // "0" and "-5" pass, while "07" and "-0" are refused.
        if (*_at == '0' && (negative || (_at + 1 != _end && IsDigit(_at[1])))) return false;
        int64_t value = 0;
        for (int digits = 0; _at != _end && IsDigit(*_at); ++_at) {
            // The digit limit also prevents overflow: callers ask for 18 digits at most, and
            // int64_t holds every number of that length.
            if (++digits > maxDigits) return false;
            value = value * 10 + (*_at - '0');
        }
        out = negative ? -value : value;
        return true;
    }
    bool Int32(int32_t& out) {
        int64_t value = 0;
        // Ten digits are enough for 2147483647, but 2147483648 has ten as well, so the range is
        // still tested.
        if (!Integer(value, 10) || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    bool SkipInteger() {
        int64_t ignored = 0;
        return Integer(ignored, 18);
    }

    const char* _at;
    const char* _end;
};

// Gives null alike for a non-object, a missing member and a member that is no array, so callers
// have one failure to handle.
const engine::JsonValue* ArrayMember(const engine::JsonValue& object, std::string_view name) {
    if (!engine::Json::IsObject(object)) return nullptr;
    const engine::JsonValue* member = engine::JsonRecord::FindMember(object, name);
    return member && engine::Json::IsArray(*member) ? member : nullptr;
}
}  // namespace

MergeGridSaveReader::MergeGridSaveReader(std::string_view text) {
    // Kept apart from _save so that a scan that stops halfway leaves nothing behind for the
    // document path.
    MergeGridSave compact;
    if (CompactSaveScanner(text).Read(compact)) {
        _save = std::move(compact);
        return;
    }
    std::shared_ptr<const engine::JsonValue> document = engine::Json::ParseShared(text);
    if (!document) {
        Note("not a JSON document");
        return;
    }
    ReadMatrix(*document);
}

void MergeGridSaveReader::ReadMatrix(const engine::JsonValue& document) {
    const engine::JsonValue* matrix =
        engine::Json::IsObject(document) ? engine::JsonRecord::FindMember(document, "matrixSave") : nullptr;
    const engine::JsonValue* rows = matrix ? ArrayMember(*matrix, "listArrays") : nullptr;
    // Without the row array _save stays unset, which tells callers that there is no board at all,
    // unlike a board with no rows.
    if (!rows) {
        Note("no matrixSave.listArrays");
        return;
    }
    MergeGridSave save;
    const size_t height = engine::Json::ArraySize(*rows);
    save.matrixSave.listArrays.reserve(height);
    // A row is added even when it could not be read, so later rows keep their y: with row 1
    // damaged out of three, the third is still row 2.
    for (size_t y = 0; y < height; ++y) save.matrixSave.Add(ReadRow(engine::Json::Element(*rows, y), y));
    _save = std::move(save);
}

ListSerializable<MergeSlotSave> MergeGridSaveReader::ReadRow(const engine::JsonValue& row, size_t y) {
    ListSerializable<MergeSlotSave> result;
    const engine::JsonValue* cells = ArrayMember(row, "listCells");
    if (!cells) {
        Note("row " + std::to_string(y) + " has no listCells");
        return result;
    }
    const size_t width = engine::Json::ArraySize(*cells);
    result.listCells.reserve(width);
    for (size_t x = 0; x < width; ++x) result.Add(ReadCell(engine::Json::Element(*cells, x), x, y));
    return result;
}

MergeSlotSave MergeGridSaveReader::ReadCell(const engine::JsonValue& cell, size_t x, size_t y) {
    MergeSlotSave result;
    engine::JsonReadContext context;
    if (engine::ReadJson(cell, result, context)) return result;
    Note("cell " + std::to_string(x) + ";" + std::to_string(y) + ": " + context.Reason());
    // Returns a fresh empty cell, since the failed read may already have filled part of `result`.
    return MergeSlotSave{};
}

void MergeGridSaveReader::Note(const std::string& problem) {
    if (_problem.empty()) _problem = problem;
}

}  // namespace Velquin
