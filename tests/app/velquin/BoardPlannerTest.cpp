#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/velquin/BoardPlanner.h"

using namespace velquin;

namespace {

// A board written as words, one per slot: "." empty, "A1" an item (A attack, D defense, R
// resource) of tier 1, "b:A0" a bubble, "#" a locked slot; "H=", "E=" (head), "L=" (leg) and "U="
// before a word make it the hand slot, the head slot, a leg slot or the unlock slot. The pieces are scored by
// tier, attack pieces twice; the hand's skill comes with attack and resource items, the head's with defense.
BoardView Board(const std::string& text, int unlockTier = -1) {
    BoardView view;
    view.unlockTier = unlockTier;
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        BoardCell c;
        if (w.starts_with("H=")) c.wornAs = static_cast<int>(Velquin::EquipmentType::Hand), w = w.substr(2);
        if (w.starts_with("E=")) c.wornAs = static_cast<int>(Velquin::EquipmentType::Head), w = w.substr(2);
        if (w.starts_with("L=")) c.wornAs = static_cast<int>(Velquin::EquipmentType::Leg), w = w.substr(2);
        if (w.starts_with("U=")) c.unlockSlot = true, w = w.substr(2);
        if (w.starts_with("b:")) c.bubble = true, w = w.substr(2);
        if (w == "#") c.locked = true;
        if (w.size() == 2) {
            c.family = w[0] == 'A'   ? MergeFamily::Attack
                       : w[0] == 'D' ? MergeFamily::Defense
                                     : MergeFamily::Resource;
            c.tier = w[1] - '0';
            const float score = static_cast<float>(c.tier + 1) * (w[0] == 'A' ? 2.0f : 1.0f);
            c.wearScore.fill(score);
            c.givesSkill[0] = w[0] != 'D';
            c.givesSkill[1] = w[0] == 'D';
        }
        view.cells.push_back(c);
    }
    return view;
}

bool Twins(const BoardCell& a, const BoardCell& b) {
    return a.family == b.family && a.tier == b.tier && a.tier < 3;
}

std::string Describe(const std::optional<BoardMove>& m) {
    if (!m) return "nothing";
    return std::string(m->kind == BoardMove::Kind::Tap ? "tap " : "drag ") + std::to_string(m->from) + " " +
           std::to_string(m->to) + " (" + m->why + ")";
}

TEST(BoardPlanner, ChoosesWhatAPlayerWouldDoNext) {
    struct Case {
        const char* board;
        int unlockTier;
        const char* expected;
    } cases[] = {
        {"A0 . A0", -1, "drag 0 2 (merge twins)"},
        {"A0 A0 D1 D1", -1, "drag 2 3 (merge twins)"},  // the higher tier first
        {"A3 A3 .", -1, "nothing"},                     // a top tier does not merge
        {"A0 D0 R0", -1, "nothing"},
        {"b:A0 A0 .", -1, "tap 0 0 (tap a bubble)"},
        {"# A0 A0", -1, "drag 1 2 (merge twins)"},
        {"H=. E=. D0 A1", -1, "drag 3 0 (wear the strongest piece)"},  // the hand first
        {"H=A1 E=. D0", -1, "drag 2 1 (wear the strongest piece)"},
        {"H=. D3", -1, "nothing"},                                // no skill for the hand
        {"H=R0 A2 .", -1, "drag 0 2 (take off a weaker piece)"},  // room to swap
        {"H=R0 A2 A3", -1, "nothing"},                            // no room
        {"H=A0 A0 .", -1, "drag 1 0 (merge twins)"},              // the twin comes to it
        // A stronger attack piece worn on a leg goes to the hand: the weaker one off first.
        {"H=R0 L=A2 .", -1, "drag 0 2 (take off a weaker piece)"},
        {"H=. L=A2 R0", -1, "drag 1 0 (wear the strongest piece)"},
        {"H=A2 L=A1 .", -1, "nothing"},               // the hand has the better one
        {"H=R0 E=D3 .", -1, "nothing"},               // no hand skill in it
        {"H=. A0 A0", -1, "drag 1 2 (merge twins)"},  // merged before worn
        {"U=. R3 A1", 3, "drag 1 0 (unlock a dinosaur type)"},
        {"U=. R2 A1", 3, "nothing"},
        {"U=. R3 A1", -1, "nothing"},  // the unlock slot is not shown
    };
    BoardPlanner planner(Twins);
    for (const Case& c : cases)
        EXPECT_EQ(Describe(planner.Next(Board(c.board, c.unlockTier))), c.expected) << c.board;
}

TEST(BoardPlanner, LeavesBubblesAloneWhenItSkipsRewardedAdsAndNeverMovesThem) {
    BoardPlanner planner(Twins);
    planner.SetTapsBubbles(false);
    EXPECT_EQ(Describe(planner.Next(Board("b:A0 A0 ."))), "nothing") << "a bubble is no twin";
    EXPECT_EQ(Describe(planner.Next(Board("b:A0 D1 D1"))), "drag 1 2 (merge twins)");
}

TEST(BoardPlanner, AMoveTheSceneRefusedIsNotTriedAgainUntilTheBoardsChange) {
    BoardPlanner planner(Twins);
    const BoardView board = Board("A0 A0 D1 D1");
    const std::optional<BoardMove> first = planner.Next(board);
    ASSERT_TRUE(first);
    planner.Refuse(*first);
    const std::optional<BoardMove> second = planner.Next(board);
    EXPECT_EQ(Describe(second), "drag 3 2 (merge twins)") << "the same twins the other way round";
    planner.Refuse(*second);
    EXPECT_EQ(Describe(planner.Next(board)), "drag 0 1 (merge twins)");
    planner.ForgetRefusals();
    EXPECT_EQ(planner.Next(board), first);
    // A refused wear is not chosen again either (it is weighed before its reason is known).
    const BoardView wear = Board("H=. A1 A0");
    planner.Refuse(*planner.Next(wear));
    EXPECT_EQ(Describe(planner.Next(wear)), "drag 2 0 (wear the strongest piece)");
}

}  // namespace
