/*
 * Checks how the save reader turns a board's JSON text into a matrix of cells, and what it reports
 * when the text is damaged. Small builders assemble documents from cells to rows to a whole board,
 * and Cells flattens a reader's result into a short string that a table of cases can compare. The
 * first test expects sound input with an empty problem(); the second expects a non-empty problem()
 * even where part of the board could still be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "merge/Grid/MergeGridSaveReader.h"

using namespace Velquin;

namespace {

// "tier/family" per cell, "-" for an empty one, rows separated by "|"; "none" for no board at all.
std::string Cells(const MergeGridSaveReader& reader) {
    // A reader without a save gives "none", which stays distinct from "", the result for a board
    // that exists but has no rows.
    if (!reader.save()) return "none";
    std::string out;
    const Matrix2D<MergeSlotSave>& rows = reader.save()->matrixSave;
    for (int y = 0; y < rows.Count(); ++y) {
        if (y) out += "|";
        for (int x = 0; x < rows[y].Count(); ++x) {
            const MergeSlotSave& cell = rows(y, x);
            out += x ? " " : "";
            out += cell.isEmpty ? "-"
                                : std::to_string(cell.objectSave.tier) + "/" +
                                      std::to_string(static_cast<int32_t>(cell.objectSave.famillyType));
        }
    }
    return out;
}

// The same document with a space after every colon and comma (no string in a save holds either).
std::string Spaced(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == ':' || c == ',') out += ' ';
    }
    return out;
}

// tier and family are pasted in as raw text, so a case can supply what an int could not hold, such
// as 2147483648 or 1.5.
std::string Cell(bool empty, const std::string& tier, const std::string& family) {
    return std::string(R"({"isEmpty":)") + (empty ? "true" : "false") + R"(,"objectSave":{"tier":)" + tier +
           R"(,"famillyType":)" + family + "}}";
}
// count is written as given and not compared with the cells, which lets a case state 9 for a row
// holding one cell.
std::string Row(const std::string& cells, int count) {
    return R"({"listCells":[)" + cells + R"(],"Count":)" + std::to_string(count) + "}";
}
std::string Board(const std::string& rows, int count) {
    return R"({"matrixSave":{"listArrays":[)" + rows + R"(],"Count":)" + std::to_string(count) + "}}";
}

// The game's own compact text and the same document laid out otherwise read the same.
TEST(MergeGridSaveReader, CompactTextReadsLikeTheSameDocumentWithSpaces) {
    const struct {
        const char* name;
        std::string text;
        const char* cells;
    } cases[] = {
        {"two by one", Board(Row(Cell(false, "2", "4") + "," + Cell(true, "0", "0"), 2), 1), "2/4 -"},
        {"no rows", Board("", 0), ""},
        {"a row without cells", Board(Row("", 0) + "," + Row(Cell(false, "0", "7"), 1), 2), "|0/7"},
        {"extreme integers",
         Board(Row(Cell(false, "-2147483648", "2147483647") + "," + Cell(false, "-1", "99"), 2), 1),
         "-2147483648/2147483647 -1/99"},
        {"counts are not checked", Board(Row(Cell(false, "1", "5"), 9), -3), "1/5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridSaveReader compact(c.text);
        MergeGridSaveReader spaced(Spaced(c.text));
        EXPECT_EQ(Cells(compact), c.cells);
        EXPECT_EQ(Cells(spaced), c.cells);
        EXPECT_EQ(compact.problem(), "");
        EXPECT_EQ(spaced.problem(), "");
    }
}

// Texts that look compact but are not quite a board: each is read as the document reader reads it.
TEST(MergeGridSaveReader, NearlyCompactTextsAreNotTakenAsSound) {
    const std::string good = Cell(false, "2", "4");
    // substr(0, 60) ends right after the comma behind "isEmpty":false, in the middle of the first
    // cell, and no save comes out. A number beyond 32 bits costs only its own cell: 2147483648 is
    // one above the int32 maximum, and the result is "- 2/4" with the neighbour intact.
    const struct {
        const char* name;
        std::string text;
        const char* cells;
    } cases[] = {
        {"text after the document", Board(Row(good, 1), 1) + "x", "none"},
        {"cut short", Board(Row(good, 1), 1).substr(0, 60), "none"},
        {"tier beyond 32 bits", Board(Row(Cell(false, "2147483648", "4") + "," + good, 2), 1), "- 2/4"},
        {"family beyond 32 bits", Board(Row(good + "," + Cell(false, "1", "-2147483649"), 2), 1), "2/4 -"},
        {"fractional tier", Board(Row(Cell(false, "1.5", "4") + "," + good, 2), 1), "- 2/4"},
        {"quoted empty flag",
         Board(Row(R"({"isEmpty":"false","objectSave":{"tier":1,"famillyType":4}})", 1), 1), "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridSaveReader reader(c.text);
        EXPECT_EQ(Cells(reader), c.cells);
        EXPECT_NE(reader.problem(), "");
    }
}

}  // namespace
