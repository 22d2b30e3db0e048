/*
 * Checks the text form of recorded input in both directions and its playback. Parsing turns lines
 * into events sorted by frame and collects an error for each bad line while keeping the good ones.
 * Playback feeds the events to the engine's Input system as frames are stepped, and the tests then
 * read the ordinary pointer and key queries. Formatting has to give text that parses back to
 * identical events.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

// The text mixes what the parser has to accept: comments on their own line or after an event, a
// blank line, tabs and runs of spaces, a carriage return, frames out of order and key names in any
// case.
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
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    struct Expected {
        int64_t frame;
        InputEventKind kind;
        Vector2 position;
        std::string key;
    };
    // Events of one frame keep their order in the text: in frame 10 the pointer goes down before
    // the key. Key names come out in lower case. A press becomes two events, down in its own frame
    // and up in the next, so 30 gives 30 and 31.
    const Expected expected[] = {
        {10, InputEventKind::PointerDown, {100, 200}, ""}, {10, InputEventKind::KeyDown, {}, "escape"},
        {11, InputEventKind::PointerMove, {250, 220}, ""}, {12, InputEventKind::PointerUp, {400.5f, -3}, ""},
        {20, InputEventKind::KeyUp, {}, "escape"},         {30, InputEventKind::KeyDown, {}, "space"},
        {31, InputEventKind::KeyUp, {}, "space"},
    };
    const auto& events = r.script.events();
    // Has to stop the test on a mismatch, since the loop indexes the expected table by the parsed
    // count.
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
    // Each line breaks one rule. The largest 64-bit frame number is refused for a press because
    // its release would need the frame after it, which does not fit. 1e99 is a valid number but
    // beyond the range of a float. A very long word is cut in the message, so an error stays short
    // whatever the input holds.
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
        // Exactly one error: a bad line is reported for one fault and does not disturb the line
        // after it.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], c.error);
        // The good lines around the bad one are kept.
        EXPECT_EQ(r.script.events().size(), 2u);
    }
}

TEST(InputScript, ReportsEveryBadLine) {
    InputScriptParseResult r = InputScript::Parse("1 key down\n2 key up a\n3 joystick up 1 1\n");
    ASSERT_EQ(r.errors.size(), 2u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(r.errors[0].rfind("line 1:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("line 3:", 0), 0u);
}

TEST(InputScript, LoadsAFileAndNamesAMissingOne) {
    // The inner block closes the stream, so the text is on disk before it is loaded.
    const std::string path = std::string(VQ_BINARY_DIR) + "/input_script_test.txt";
    {
        std::ofstream out(path);
        out << "3 pointer down 1 2\n";
    }
    InputScriptParseResult r = InputScript::LoadFile(path);
    // Removed before the assertions, so a failing one leaves no file behind, and so that the same
    // path can then serve as the missing file.
    std::remove(path.c_str());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.script.events().size(), 1u);

    InputScriptParseResult missing = InputScript::LoadFile(path);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], "cannot read input script " + path);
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
    // Entry i is frame i + 1, as frames count from 1. The pointer goes down in frame 2, is held in
    // 3 and released in 4. The key press written for frame 4 reads as down and held there and as
    // up in frame 5.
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
    EXPECT_EQ(input.pointerPosition(), Vector2(20, 30));
    // The release in frame 5 was the last event, so the script is finished. The pointer position
    // outlives it.
    EXPECT_FALSE(input.isPlayingScript());
}

TEST(InputScript, EventsOfFramesAlreadyPastPlayAtTheNextFrame) {
    Engine engine;
    Input& input = engine.GetSystem<Input>();
    // Five frames have run, so the next step is frame 6. The event for frame 2 plays there instead
    // of being dropped, while the one for frame 9 still waits and keeps the script playing.
    engine.RunFrames(5, 0.02f);
    input.PlayScript(InputScript::Parse("2 pointer down 1 1\n9 pointer up 1 1\n").script);
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.isPlayingScript());
}

TEST(InputScript, FormattedLinesReadBackAsTheSameEventsExactly) {
    // The coordinates have no short decimal form or are very small, so a fixed number of decimals
    // would lose bits. The list is in frame order because parsing sorts it, and the two events of
    // frame 7 show that ties keep their order.
    const std::vector<ScriptedInputEvent> events = {
        {1, {InputEventKind::PointerDown, {100.1f, 2000.0f / 3.0f}, {}, 0}},
        {7, {InputEventKind::PointerMove, {1e-7f, 2687.99f}, {}, 0}},
        {7, {InputEventKind::KeyDown, {}, "space", 0}},
        {9, {InputEventKind::PointerUp, {-0.5f, 7.25f}, {}, 0}},
        {12, {InputEventKind::KeyUp, {}, "escape", 0}},
    };
    std::string text;
    for (const ScriptedInputEvent& e : events) text += InputScript::FormatLine(e.frame, e.event) + "\n";
    EXPECT_EQ(InputScript::FormatLine(3, {InputEventKind::TouchDown, {1, 1}, {}, 2}), "") << "touches are not carried";
    InputScriptParseResult parsed = InputScript::Parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
    ASSERT_EQ(parsed.script.events().size(), events.size()) << text;
    for (size_t i = 0; i < events.size(); ++i) {
        const ScriptedInputEvent& back = parsed.script.events()[i];
        SCOPED_TRACE(text);
        EXPECT_EQ(back.frame, events[i].frame);
        EXPECT_EQ(back.event.kind, events[i].event.kind);
        EXPECT_EQ(back.event.key, events[i].event.key);
        // Compared for equality without a tolerance: a replay has to hit the very same
        // coordinates.
        EXPECT_EQ(back.event.position.x, events[i].event.position.x);
        EXPECT_EQ(back.event.position.y, events[i].event.position.y);
    }
}
