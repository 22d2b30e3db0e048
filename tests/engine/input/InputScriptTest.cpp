/*
 * Checks the text format of scripted input from reading to playing. Parse, Read and LoadFile take
 * the same lines from a string, a stream or a file and give a result with the events sorted by
 * frame, messages for refused lines, and a separate failure text for input that is refused as a
 * whole. A bad line costs only itself, so many tests put good lines around it and count that their
 * events survive. RepeatingBuffer generates input too large to hold, for the limits on memory and
 * event count. The last tests hand parsed scripts to an engine's Input, step it frame by frame,
 * and turn events back into text.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

// The lines are out of order on purpose: frame 12 is written first and comes out fourth. Events of
// the same frame keep the order of their lines, as the two at frame 10 show. Tabs, runs of spaces,
// a trailing comment and a carriage return make no difference, and key names come out in lower
// case. A press becomes two events, down at frame 30 and up at 31.
TEST(InputScript, ParsesEveryEventFormSortedByFrame) {
    const char* text =
        "# a drag across the board\n"
        "12 pointer up 400.5 -3\n"
        "\n"
        "10\tpointer   down 100 200   # press\r\n"
        "11 pointer move 250 220\n"
        "10 key down Escape\n"
        "20 key up escape\n"
        "30 key press space\n";
    InputScriptParseResult r = InputScript::Parse(text);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    struct Expected {
        int64_t frame;
        InputEventKind kind;
        Vector2 position;
        std::string key;
    };
    const Expected expected[] = {
        {10, InputEventKind::PointerDown, {100, 200}, ""}, {10, InputEventKind::KeyDown, {}, "escape"},
        {11, InputEventKind::PointerMove, {250, 220}, ""}, {12, InputEventKind::PointerUp, {400.5f, -3}, ""},
        {20, InputEventKind::KeyUp, {}, "escape"},         {30, InputEventKind::KeyDown, {}, "space"},
        {31, InputEventKind::KeyUp, {}, "space"},
    };
    const auto& events = r.script.events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].event.kind, expected[i].kind);
        EXPECT_EQ(events[i].event.position, expected[i].position);
        EXPECT_EQ(events[i].event.key, expected[i].key);
    }
}

TEST(InputScript, RefusesBadLinesWithTheirLineNumbers) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The largest 64-bit frame number is refused for a press because its key up would need the
    // frame after it. The number with twenty nines does not fit in 64 bits at all, and 1e99 does
    // not fit in a float. A very long word is cut short in its message.
    const Case cases[] = {
        {"5 pointer", "line 2: expected '<frame> pointer|key <action> ...'"},
        {"x pointer down 1 2", "line 2: bad frame number 'x' (a whole number from 1)"},
        {"0 pointer down 1 2", "line 2: bad frame number '0' (a whole number from 1)"},
        {"-4 pointer down 1 2", "line 2: bad frame number '-4' (a whole number from 1)"},
        {"99999999999999999999 key down a",
         "line 2: bad frame number '99999999999999999999' (a whole number from 1)"},
        {"9223372036854775807 key press a",
         "line 2: bad frame number '9223372036854775807' (a whole number from 1)"},
        {"5 mouse down 1 2", "line 2: unknown device 'mouse' (pointer or key)"},
        {"5 pointer click 1 2", "line 2: unknown pointer action 'click' (down, move or up)"},
        {"5 pointer down 1", "line 2: pointer down needs <x> <y>"},
        {"5 pointer move 1 abc", "line 2: bad coordinate 'abc'"},
        {"5 pointer move nan 2", "line 2: bad coordinate 'nan'"},
        {"5 pointer move 1e99 2", "line 2: bad coordinate '1e99'"},
        {"5 pointer up 1 2 3", "line 2: unexpected '3' after the event"},
        {"5 key hold a", "line 2: unknown key action 'hold' (down, up or press)"},
        {"5 key press", "line 2: key press needs a key name"},
        {"5 key down a b", "line 2: unexpected 'b' after the event"},
        {"5 pointer down 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "line 2: bad coordinate 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScriptParseResult r =
            InputScript::Parse(std::string("1 key down a\n") + c.line + "\n2 key up a");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], c.error);
        // The good lines around the bad one are kept.
        EXPECT_EQ(r.script.events().size(), 2u);
    }
}

TEST(InputScript, ReportsEveryBadLine) {
    InputScriptParseResult r = InputScript::Parse("1 key down\n2 key up a\n3 joystick up 1 1\n");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.badLines, 2);
    // rfind with position 0 matches only at the start, so this is a test for the prefix.
    EXPECT_EQ(r.errors[0].rfind("line 1:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("line 3:", 0), 0u);
}

TEST(InputScript, AFloodOfBadLinesListsTheFirstAndCountsTheRest) {
    struct Case {
        int bad;
        std::vector<std::string> tail;  // the messages after the twentieth
    } cases[] = {
        {20, {}},
        {21, {"1 more bad line, the last at line 22"}},
        {100000, {"99980 more bad lines, the last at line 100001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        std::string text = "1 key down a\n";
        for (int i = 0; i < c.bad; ++i) text += "2 joystick up 1 1\n";
        text += "3 key up a";
        InputScriptParseResult r = InputScript::Parse(text);
        EXPECT_EQ(r.badLines, c.bad);
        // The summary, when there is one, is a single extra message after the listed ones.
        ASSERT_EQ(r.errors.size(), InputScript::kMaxListedErrors + c.tail.size());
        EXPECT_EQ(r.errors[0], "line 2: unknown device 'joystick' (pointer or key)");
        EXPECT_EQ(r.errors[InputScript::kMaxListedErrors - 1].rfind("line 21: ", 0), 0u);
        for (size_t i = 0; i < c.tail.size(); ++i)
            EXPECT_EQ(r.errors[InputScript::kMaxListedErrors + i], c.tail[i]);
        EXPECT_EQ(r.script.events().size(), 2u) << "the good lines around them are kept";
    }
}

TEST(InputScript, ALineLongerThanTheBoundIsRefusedUnread) {
    // Two characters short of the bound, to leave room for the "# " or "#!" in front: 2 + 8190 =
    // 8192, the longest line accepted. One more x makes 8193 and is refused even though it is a
    // comment.
    const std::string limit(InputScript::kMaxLineLength - 2, 'x');
    struct Case {
        // Length is judged before content: trailing spaces after a complete event count, and so do
        // carriage returns.
        std::string line;
        bool refused;
    } cases[] = {
        {"# " + limit, false},  // exactly at the bound: a comment like any other
        {"#!" + limit, false},
        {"# " + limit + "x", true},
        {"5 key press " + std::string(InputScript::kMaxLineLength, 'a'), true},
        {"5 pointer down 1 2" + std::string(InputScript::kMaxLineLength, ' '), true},
        {std::string(3 * InputScript::kMaxLineLength, '\r'), true},
    };
    for (const Case& c : cases) {
        // Traces the length, not the text, which would flood the output.
        SCOPED_TRACE(c.line.size());
        InputScriptParseResult r = InputScript::Parse("1 key down a\n" + c.line + "\n3 key up a\n");
        EXPECT_EQ(r.script.events().size(), 2u);
        if (!c.refused) {
            EXPECT_TRUE(r.ok()) << r.errors.front();
            continue;
        }
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], "line 2: longer than 8192 characters");
    }
}

namespace {

// A stream of `size` bytes of `pattern` repeated, made as it is read, so a test can read a huge
// script without holding or writing it.
class RepeatingBuffer : public std::streambuf {
public:
    // The pattern must not be empty, or the fill loop would never end. The chunk holds whole
    // patterns only, so handing it out again continues the text without a seam: 13 bytes of
    // pattern give 5042 copies, 65546 bytes. The size counts bytes, not patterns, and may stop in
    // the middle of one.
    RepeatingBuffer(std::string pattern, size_t size, std::string end = {})
        : _pattern(std::move(pattern)), _left(size), _end(std::move(end)) {
        while (_chunk.size() < 64 * 1024) _chunk += _pattern;
    }

protected:
    // The stream calls this when it has used up the current block. It serves the repeated pattern,
    // then the end text once, then end of file. It returns the block's first character without
    // consuming it, as streambuf requires.
    int_type underflow() override {
        if (_left == 0 && _end.empty()) return traits_type::eof();
        if (_left == 0) {
            // The end text moves into the chunk because the read pointers need storage that
            // outlives this call. Clearing _end, whose state after a move is unspecified, makes
            // the next call report end of file.
            _chunk = std::move(_end);
            _end.clear();
            setg(_chunk.data(), _chunk.data(), _chunk.data() + _chunk.size());
            return traits_type::to_int_type(_chunk[0]);
        }
        // The last block may be shorter than the chunk.
        const size_t n = std::min(_left, _chunk.size());
        _left -= n;
        setg(_chunk.data(), _chunk.data(), _chunk.data() + n);
        return traits_type::to_int_type(_chunk[0]);
    }

private:
    std::string _pattern;
    // Bytes of the repeated pattern still to serve; the end text is not included.
    size_t _left;
    std::string _end;
    // The read pointers point into this string, so it may change only in underflow, when the block
    // is used up.
    std::string _chunk;
};

// Linux gives ru_maxrss in kilobytes. It is the peak of the whole process and never falls, so a
// difference of two readings shows only growth beyond the earlier peak.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(InputScript, AHugeLineIsReadAsAStreamInBoundedMemory) {
    // 256 MB of short words on one line, then one good line: the reader holds one bounded line, so
    // its peak memory stays far below the line's size.
    const long before = PeakResidentKilobytes();
    RepeatingBuffer huge("1 key down a ", size_t{256} << 20, "\n4 key press b\n");
    std::istream in(&huge);
    InputScriptParseResult r = InputScript::Read(in);
    const long grown = PeakResidentKilobytes() - before;
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "line 1: longer than 8192 characters");
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    // Both events come from the press on the line after the huge one: down at frame 4 and up at 5.
    // Reading went on after the refused line was skipped.
    ASSERT_EQ(r.script.events().size(), 2u);
    EXPECT_EQ(r.script.events()[0].frame, 4);
    // The limit is 64 MB, a quarter of the line's size, so a reader that stored the line would
    // exceed it.
    EXPECT_LT(grown, 64 * 1024) << "kilobytes";
}

TEST(InputScript, AScriptOfTooManyEventsIsRefusedAsAWhole) {
    // Each press is two events.
    const size_t presses = InputScript::kMaxEvents / 2 + 1;
    RepeatingBuffer many("7 key press a\n", presses * 14);
    std::istream in(&many);
    InputScriptParseResult r = InputScript::Read(in);
    EXPECT_EQ(r.failure, "more than 1000000 events");
    // Unlike a bad line, this failure keeps none of the events read before it.
    EXPECT_TRUE(r.script.events().empty());
    EXPECT_FALSE(r.ok());

    // One press fewer gives exactly 1000000 events, which is still accepted.
    RepeatingBuffer enough("7 key press a\n", (presses - 1) * 14);
    std::istream fits(&enough);
    InputScriptParseResult full = InputScript::Read(fits);
    EXPECT_TRUE(full.ok()) << full.failure;
    EXPECT_EQ(full.script.events().size(), InputScript::kMaxEvents);
}

TEST(InputScript, AStreamReadsAsTheSameTextInOnePiece) {
    // Over several read buffers, so lines straddle their ends.
    std::string text;
    // Every third line is a press, whose key up falls on the frame of the next line's move, so
    // ties in the sorting are compared too. Every seventh line ends in a carriage return and
    // newline, and each thousandth is followed by a bad line, 20 in all.
    for (int i = 1; i <= 20000; ++i) {
        text += std::to_string(i) + (i % 3 ? " pointer move " : " key press ") +
                (i % 3 ? std::to_string(i % 1248) + " 17.5" : std::string("space"));
        text += i % 7 ? "\n" : "\r\n";
        if (i % 1000 == 0) text += "12 pointer sideways 1 1\n";
    }
    std::istringstream in(text);
    const InputScriptParseResult streamed = InputScript::Read(in);
    const InputScriptParseResult whole = InputScript::Parse(text);
    // Makes sure that the text really spans more than four blocks of 64 KB.
    ASSERT_GT(text.size(), 4u * 64 * 1024);
    EXPECT_EQ(streamed.errors, whole.errors);
    EXPECT_EQ(streamed.badLines, 20);
    ASSERT_EQ(streamed.script.events().size(), whole.script.events().size());
    // One event a line, and one more for each of the 6666 multiples of 3 up to 20000.
    EXPECT_EQ(whole.script.events().size(), 20000u + 6666u);
    for (size_t i = 0; i < whole.script.events().size(); ++i) {
        const ScriptedInputEvent& a = streamed.script.events()[i];
        const ScriptedInputEvent& b = whole.script.events()[i];
        ASSERT_TRUE(a.frame == b.frame && a.event.kind == b.event.kind &&
                    a.event.position == b.event.position && a.event.key == b.event.key)
            << i;
    }
}

TEST(InputScript, HeaderLinesGoToTheCallersReaderWhoseRefusalsAreBadLines) {
    const std::string text = "#! seed 5\n1 key down a\n#! bad\r\n# plain comment\n#!\n2 key up a\n";
    std::vector<std::string> read;
    // The reader gets the line with its "#!" but without the carriage return. An empty answer
    // accepts it; any other text becomes the error, with the line number put in front. The line is
    // copied into a string because a view owns no characters.
    InputScriptParseResult r = InputScript::Parse(text, [&](std::string_view line) {
        read.emplace_back(line);
        return line == "#! bad" ? std::string("bad header") : std::string();
    });
    EXPECT_EQ(read, (std::vector<std::string>{"#! seed 5", "#! bad", "#!"}));
    EXPECT_EQ(r.errors, (std::vector<std::string>{"line 3: bad header"}));
    EXPECT_EQ(r.script.events().size(), 2u);
    EXPECT_TRUE(InputScript::Parse(text).ok()) << "without a reader they are comments";
}

TEST(InputScript, LoadsAFileAndNamesAMissingOneOrAFolder) {
    const std::string path = std::string(VQ_BINARY_DIR) + "/input_script_test.txt";
    {
        std::ofstream out(path);
        out << "3 pointer down 1 2\n";
    }
    InputScriptParseResult r = InputScript::LoadFile(path);
    // Removed before the assertion, so a failing test leaves no file behind. The same path then
    // serves as the missing file.
    std::remove(path.c_str());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.script.events().size(), 1u);

    InputScriptParseResult missing = InputScript::LoadFile(path);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure, "cannot read input script " + path);
    EXPECT_TRUE(missing.errors.empty());

    InputScriptParseResult folder = InputScript::LoadFile(VQ_BINARY_DIR);
    EXPECT_FALSE(folder.ok());
    EXPECT_EQ(folder.failure, std::string("input script ") + VQ_BINARY_DIR + " is a folder");
}

TEST(InputScript, PlaysEventsAtTheirFrames) {
    Engine engine;
    Input& input = engine.GetSystem<Input>();
    input.PlayScript(InputScript::Parse("2 pointer down 10 10\n"
                                        "3 pointer move 20 30\n"
                                        "4 pointer up 20 30\n"
                                        "4 key press space\n")
                         .script);
    struct Expected {
        bool down, held, up, keyDown, keyHeld, keyUp;
    };
    // One row a step, starting at frame 1, which has no events. Down and up are true for a single
    // frame, while held is true from the down frame until the frame before the up. The press at
    // frame 4 releases at frame 5, so the script needs a fifth step.
    const Expected frames[] = {
        {false, false, false, false, false, false}, {true, true, false, false, false, false},
        {false, true, false, false, false, false},  {false, false, true, true, true, false},
        {false, false, false, false, false, true},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        engine.Step(0.02f);
        SCOPED_TRACE("frame " + std::to_string(engine.time().frameCount()));
        EXPECT_EQ(input.GetPointerDown(), frames[i].down);
        EXPECT_EQ(input.GetPointer(), frames[i].held);
        EXPECT_EQ(input.GetPointerUp(), frames[i].up);
        EXPECT_EQ(input.GetKeyDown("space"), frames[i].keyDown);
        EXPECT_EQ(input.GetKey("space"), frames[i].keyHeld);
        EXPECT_EQ(input.GetKeyUp("space"), frames[i].keyUp);
    }
    // The position stays where the last pointer event put it.
    EXPECT_EQ(input.pointerPosition(), Vector2(20, 30));
    EXPECT_FALSE(input.isPlayingScript());
}

TEST(InputScript, EventsOfFramesAlreadyPastPlayAtTheNextFrame) {
    Engine engine;
    Input& input = engine.GetSystem<Input>();
    // The script starts after frame 5, so its pointer down for frame 2 is late and plays in frame
    // 6. The pointer up still waits for frame 9, which keeps the script playing.
    engine.RunFrames(5, 0.02f);
    input.PlayScript(InputScript::Parse("2 pointer down 1 1\n9 pointer up 1 1\n").script);
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.isPlayingScript());
}

TEST(InputScript, FormattedLinesReadBackAsTheSameEventsExactly) {
    // Values that a short decimal would not bring back: 100.1 and 2000/3 have no exact float, and
    // 1e-7 would become 0 with a few fixed decimals. Frames ascend, so the sorted result can be
    // compared index by index.
    const std::vector<ScriptedInputEvent> events = {
        {1, {InputEventKind::PointerDown, {100.1f, 2000.0f / 3.0f}, {}, 0}},
        {7, {InputEventKind::PointerMove, {1e-7f, 2687.99f}, {}, 0}},
        {7, {InputEventKind::KeyDown, {}, "space", 0}},
        {9, {InputEventKind::PointerUp, {-0.5f, 7.25f}, {}, 0}},
        {12, {InputEventKind::KeyUp, {}, "escape", 0}},
    };
    std::string text;
    // FormatLine adds no newline of its own.
    for (const ScriptedInputEvent& e : events) text += InputScript::FormatLine(e.frame, e.event) + "\n";
    EXPECT_EQ(InputScript::FormatLine(3, {InputEventKind::TouchDown, {1, 1}, {}, 2}), "")
        << "touches are not carried";
    InputScriptParseResult parsed = InputScript::Parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
    ASSERT_EQ(parsed.script.events().size(), events.size()) << text;
    for (size_t i = 0; i < events.size(); ++i) {
        const ScriptedInputEvent& back = parsed.script.events()[i];
        SCOPED_TRACE(text);
        EXPECT_EQ(back.frame, events[i].frame);
        EXPECT_EQ(back.event.kind, events[i].event.kind);
        EXPECT_EQ(back.event.key, events[i].event.key);
        // Compared with EXPECT_EQ and no tolerance, because a recorded position has to come back
        // as the very same float.
        EXPECT_EQ(back.event.position.x, events[i].event.position.x);
        EXPECT_EQ(back.event.position.y, events[i].event.position.y);
    }
}
