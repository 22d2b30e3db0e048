/*
 * Checks that a culture name selects one numeric layout for both writing and strictly reading a
 * date, and that an empty or unknown name falls back to month first with padded zeros.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "services/Hub/ShortDate.h"

using Velquin::GameUtils::ShortDate;
using namespace std::chrono;

TEST(ShortDate, WritesAndReadsTheShortDateOfEachCulture) {
    struct Case {
        const char* culture;
        const char* text;
    };
    const year_month_day date{year(2026), month(3), day(7)};
    const Case cases[] = {
        {"en-US", "3/7/2026"},   {"en_US.UTF-8", "3/7/2026"}, {"fr-FR", "07/03/2026"}, {"fr", "07/03/2026"},
        {"en-GB", "07/03/2026"}, {"de-DE", "07.03.2026"},     {"ja-JP", "2026/03/07"}, {"", "03/07/2026"},
        {"xx-YY", "03/07/2026"}, {"french", "03/07/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        const ShortDate dates(c.culture);
        EXPECT_EQ(dates.Format(date), c.text);
        EXPECT_EQ(dates.Parse(c.text), date);
    }
}

TEST(ShortDate, RefusesTextThatIsNotADateOfItsCulture) {
    const ShortDate us("en-US");
    // Among the refused texts are a day or month that does not exist, another culture's
    // separators, a two-digit year, a trailing space, an empty field and a three-digit month.
    for (const char* text : {"", "NoDate", "2/30/2026", "13/1/2026", "3-7-2026", "3/7/26", "3/7/2026 ",
                             "07.03.2026", "3//2026", "123/7/2026"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(us.Parse(text).has_value());
    }
    EXPECT_EQ(us.Parse("03/07/2026"), (year_month_day{year(2026), month(3), day(7)}))
        << "leading zeros are read";
}

TEST(ShortDate, TheDayAfterCrossesMonthAndYearEnds) {
    const ShortDate us("en-US");
    // The dereference needs a text the culture accepts. The day is added on the sys_days count, so
    // 2/28/2028 gives 2/29/2028 while 2/28/2027 gives 3/1/2027.
    auto next = [&](const char* text) {
        return us.Format(year_month_day(sys_days(*us.Parse(text)) + days(1)));
    };
    EXPECT_EQ(next("12/31/2026"), "1/1/2027");
    EXPECT_EQ(next("2/28/2028"), "2/29/2028");
    EXPECT_EQ(next("2/28/2027"), "3/1/2027");
}
