/*
 * Checks the mapping between C++ structs and JSON text. The record macros name the members to map;
 * ToJson writes them in that order, and FromJson fills a record from text or returns an optional
 * one. The grid types at the top nest four kinds of record inside lists, so their tests also cover
 * the path that an error message spells out. A refused document must leave the target as it was
 * and log the reason, while an accepted one may omit members or carry unknown ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// A board save built the way the game's grid saves are: rows of cells, each row and the matrix
// carrying a computed Count beside their list.
enum class Family : int32_t { None = 0, CubeTest = 1, Shield = 2, Helmet = 3, Resource = 4 };

// The defaults matter: a member absent from the text keeps the value the record already holds.
struct ObjectSave {
    int32_t tier = 0;
    Family famillyType = Family::None;
    bool operator==(const ObjectSave&) const = default;
};
VQ_JSON_RECORD(ObjectSave, tier, famillyType)

struct SlotSave {
    bool isEmpty = true;
    ObjectSave objectSave;
    bool operator==(const SlotSave&) const = default;
};
VQ_JSON_RECORD(SlotSave, isEmpty, objectSave)

template <typename T>
struct Row {
    std::vector<T> listCells;
    // A method listed in the record macro like a field: its result is written after the list, but
    // a Count found in the text is not stored anywhere. The size of the list is the only truth.
    int Count() const { return static_cast<int>(listCells.size()); }
    bool operator==(const Row&) const = default;
};
// The order of the names here is the order of the members in the text, so swapping listCells and
// Count would change the saved bytes.
VQ_JSON_TEMPLATE_RECORD(Row, listCells, Count)

template <typename T>
struct Matrix {
    std::vector<Row<T>> listArrays;
    int Count() const { return static_cast<int>(listArrays.size()); }
    bool operator==(const Matrix&) const = default;
};
VQ_JSON_TEMPLATE_RECORD(Matrix, listArrays, Count)

struct GridSave {
    Matrix<SlotSave> matrixSave;
    bool operator==(const GridSave&) const = default;
};
VQ_JSON_RECORD(GridSave, matrixSave)

enum class Mood : uint8_t { Calm = 0, Angry = 7 };

struct Inner {
    std::string name;
    std::vector<int> values;
    bool operator==(const Inner&) const = default;
};
VQ_JSON_RECORD(Inner, name, values)

// Declared out of alphabetical order on purpose: the text must follow the declaration.
struct Everything {
    std::string zTitle = "t";
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    uint32_t unsignedCount = 0;
    float ratio = 0;
    double precise = 0;
    Mood mood = Mood::Calm;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<std::vector<float>> grid;
    std::vector<bool> switches;
    bool operator==(const Everything&) const = default;
};
// The order of this list is what the expected text in the round-trip test follows. A new field
// must be added both here and there.
VQ_JSON_RECORD(Everything, zTitle, flag, count, big, unsignedCount, ratio, precise, mood, inner, inners, grid,
               switches)

SlotSave Filled(int tier, Family family) {
    return {false, {tier, family}};
}

TEST(JsonRecord, BoardSaveTextsComeOutByteForByte) {
    GridSave twoByOne;
    // One row of two cells, hence the inner Count of 2 and the outer Count of 1. The family is
    // written as its number, 4 for Resource, and not by name.
    twoByOne.matrixSave.listArrays = {Row<SlotSave>{{Filled(2, Family::Resource), SlotSave{}}}};
    EXPECT_EQ(
        ToJson(twoByOne),
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}},)"
        R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],"Count":2}],"Count":1}})");

    GridSave empty;
    empty.matrixSave.listArrays = {Row<SlotSave>{{SlotSave{}}}};
    EXPECT_EQ(
        ToJson(empty),
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],)"
        R"("Count":1}],"Count":1}})");
}

TEST(JsonRecord, BoardSaveReadsBackAndIgnoresTheCounts) {
    GridSave save;
    save.matrixSave.listArrays = {
        Row<SlotSave>{{Filled(2, Family::Resource), SlotSave{}, Filled(5, Family::Helmet)}},
        Row<SlotSave>{{SlotSave{}}},
    };
    GridSave back;
    // back starts out empty, so equality can only come from what was read.
    ASSERT_TRUE(FromJson(ToJson(save), back));
    EXPECT_EQ(back, save);

    // Counts that disagree with the lists are ignored, as are members the record does not have.
    const auto lying = FromJson<GridSave>(
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":3,"famillyType":1}}],)"
        R"("Count":9}],"Count":-4,"extra":[1,2]},"unknown":{}})");
    ASSERT_TRUE(lying);
    // The text claims 9 cells and -4 rows, yet one of each is read, because the lists alone decide
    // the sizes.
    ASSERT_EQ(lying->matrixSave.listArrays.size(), 1u);
    EXPECT_EQ(lying->matrixSave.listArrays[0].listCells, std::vector<SlotSave>{Filled(3, Family::CubeTest)});
}

TEST(JsonRecord, EveryFieldKindRoundTripsInDeclarationOrder) {
    Everything value;
    // The quote must come out escaped, while the two UTF-8 bytes of the accented letter pass
    // through unchanged.
    value.zTitle = "quote \" and \xC3\xA9";
    value.flag = true;
    // Spelled as a subtraction because 2147483648 does not fit a 32-bit int, so the minimum cannot
    // be written as one negated int literal.
    value.count = -2147483647 - 1;
    // This is 2^53 + 1, which no double can hold. It survives only if 64-bit integers never pass
    // through floating point on the way out or back.
    value.big = 9007199254740993;
    value.unsignedCount = 4294967295u;
    value.ratio = 0.1f;
    value.precise = 1.0 / 3.0;
    value.mood = Mood::Angry;
    value.inner = {"in", {1, 2, 3}};
    value.inners = {{"a", {}}, {"b", {-1}}};
    // Covers an empty inner list and a negative zero. Since == treats -0.0 and 0.0 as equal, it is
    // the text comparison below that guards the sign.
    value.grid = {{1.0f, 2.5f}, {}, {-0.0f}};
    // std::vector<bool> packs its elements and has no bool& to read into, which sets it apart from
    // the other lists.
    value.switches = {true, false, true};

    const std::string text = ToJson(value);
    EXPECT_EQ(
        text,
        R"({"zTitle":"quote \" and )"
        "\xC3\xA9"
        R"(","flag":true,"count":-2147483648,"big":9007199254740993,"unsignedCount":4294967295,)"
        R"("ratio":0.1,"precise":0.3333333333333333,"mood":7,"inner":{"name":"in","values":[1,2,3]},)"
        R"("inners":[{"name":"a","values":[]},{"name":"b","values":[-1]}],"grid":[[1.0,2.5],[],[-0.0]],)"
        R"("switches":[true,false,true]})");
    Everything back;
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(back, value);
}

TEST(JsonRecord, MissingMembersKeepTheirDefaultsAndNamesMatchWithoutCase) {
    Everything defaults;
    defaults.count = 42;
    defaults.inner = {"kept", {9}};
    Everything value = defaults;
    // "FLAG" and "Ratio" match flag and ratio despite their case, and the integer 2 is accepted
    // for a float. The nested object is merged rather than replaced: values becomes empty because
    // it is present, but name is absent and stays "kept".
    ASSERT_TRUE(FromJson(R"({"FLAG":true,"Ratio":2,"inner":{"values":[]},"notAField":"x"})", value));
    EXPECT_TRUE(value.flag);
    EXPECT_EQ(value.ratio, 2.0f);
    EXPECT_EQ(value.count, 42);
    EXPECT_EQ(value.inner.name, "kept");
    EXPECT_TRUE(value.inner.values.empty());
    EXPECT_EQ(value.zTitle, "t");

    // An exact match wins over one that differs only in case.
    ASSERT_TRUE(FromJson(R"({"Count":1,"count":2})", value));
    EXPECT_EQ(value.count, 2);
}

TEST(JsonRecord, NonFiniteFloatsSurviveARoundTrip) {
    std::vector<float> values = {std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> back;
    // JSON has no literal for these three values, so they have to travel in another form that the
    // reader accepts for a float. A bare list also works as the whole document, without a record
    // around it.
    ASSERT_TRUE(FromJson(ToJson(values), back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], values[0]);
    EXPECT_EQ(back[1], values[1]);
    // NaN is not equal to itself, so EXPECT_EQ would fail here even after a perfect round trip.
    EXPECT_TRUE(std::isnan(back[2]));
}

struct RefusalCase {
    const char* text;
    // A fragment of the expected log message. Where it gives a path, the path leads from the
    // document root to the value at fault, with list positions counted from 0.
    const char* logged;
};

TEST(JsonRecord, DocumentsOfTheWrongShapeAreRefusedAndLeaveTheRecordUntouched) {
    const RefusalCase cases[] = {
        {"not json", "JSON parse failed at byte"},
        {"", "JSON parse failed at byte"},
        {"null", "document: expected an object"},
        {"[]", "document: expected an object"},
        {R"({"matrixSave":[]})", "document.matrixSave: expected an object"},
        {R"({"matrixSave":{"listArrays":{}}})", "document.matrixSave.listArrays: expected an array"},
        {R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":1}]}]}})",
         "document.matrixSave.listArrays[0].listCells[0].isEmpty: expected true or false"},
        {R"({"matrixSave":{"listArrays":[{"listCells":[{},{"objectSave":{"tier":"2"}}]}]}})",
         "document.matrixSave.listArrays[0].listCells[1].objectSave.tier: expected an integer"},
        {R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"tier":2.5}}]}]}})",
         "objectSave.tier: expected an integer"},
        {R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"tier":2147483648}}]}]}})",
         "objectSave.tier: integer out of range"},
        {R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"famillyType":null}}]}]}})",
         "objectSave.famillyType: expected an integer"},
        {R"({"matrixSave":{"listArrays":[null]}})", "document.matrixSave.listArrays[0]: expected an object"},
    };
    // Differs from a default GridSave, so both a reset and a half-finished read would show up in
    // the comparison below. The case that fails in listCells[1] after a good first cell is the
    // telling one.
    GridSave original;
    original.matrixSave.listArrays = {Row<SlotSave>{{Filled(1, Family::Shield)}}};
    for (const RefusalCase& c : cases) {
        LogCapture log;
        GridSave save = original;
        // Starts as true so that a call that throws before assigning cannot pass for a refusal.
        bool ok = true;
        EXPECT_NO_THROW(ok = FromJson(c.text, save));
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(save, original) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.text;
        // The form that returns the record must refuse the same texts, giving an empty optional.
        EXPECT_FALSE(FromJson<GridSave>(c.text)) << c.text;
    }
}

TEST(JsonRecord, NumbersOutsideTheFieldRangeAreRefused) {
    LogCapture log;
    Everything value;
    // The integer cases sit just outside their types: -1 and 4294967296 around uint32_t, and 256
    // above the uint8_t behind Mood. 1e39 is finite as a double but exceeds the largest float,
    // about 3.4e38.
    EXPECT_FALSE(FromJson(R"({"unsignedCount":-1})", value));
    EXPECT_FALSE(FromJson(R"({"unsignedCount":4294967296})", value));
    EXPECT_FALSE(FromJson(R"({"mood":256})", value));
    EXPECT_FALSE(FromJson(R"({"ratio":1e39})", value));
    EXPECT_FALSE(FromJson(R"({"ratio":"fast"})", value));
    EXPECT_FALSE(FromJson(R"({"grid":[[1],["x"]]})", value));
    // Six refusals, six errors: each one logs exactly once.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains("document.grid[1][0]: expected a number"));
    // The same fields take values at their limits: 255 for the uint8_t enum and the lowest
    // int64_t. A whole number is fine for a float.
    EXPECT_TRUE(FromJson(R"({"mood":255,"big":-9223372036854775808,"ratio":3})", value));
    EXPECT_EQ(static_cast<int>(value.mood), 255);  // unknown enumerators are kept, as the reference does
}

TEST(JsonRecord, UntrustedRecordsDeeperThanTheLimitAreRefused) {
    LogCapture log;
    GridSave save;
    const std::string text = R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"tier":1}}]}]}})";
    EXPECT_TRUE(FromUntrustedJson(text, save));
    // The text nests seven levels: the root, matrixSave, the listArrays array, a row, the
    // listCells array, a cell and its objectSave. That fits the default limit but not 5.
    EXPECT_FALSE(FromUntrustedJson(text, save, 5));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON document refused"));
}

}  // namespace
