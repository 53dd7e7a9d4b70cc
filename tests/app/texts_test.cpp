/*
 * Checks the table of interface texts in both languages, the filling of {} placeholders, and the
 * stepping through runs of neighbouring names. The lookups without a language argument follow
 * g.langJpn, which is shared by the whole program.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Global.h"
#include "app/Texts.h"

namespace {

TEST(Texts, EveryNameHasBothLanguages) {
    for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
        const Text t = static_cast<Text>(i);
        EXPECT_STRNE(text(t, true), "") << "name " << i;
        EXPECT_STRNE(text(t, false), "") << "name " << i;
    }
    // Count is no real name and yields an empty string, the same value the loop above takes as a
    // missing text.
    EXPECT_STREQ(text(Text::Count, false), "");
}

TEST(Texts, PlainLookupFollowsTheInterfaceLanguage) {
    const bool was = g.langJpn;
    g.langJpn = true;
    EXPECT_STREQ(text(Text::Continue), "続きから");
    EXPECT_EQ(textf(Text::Days, {"3"}), "3日");
    g.langJpn = false;
    EXPECT_STREQ(text(Text::Continue), "Continue");
    EXPECT_EQ(textf(Text::Days, {"3"}), "3 days");
    // Puts the shared flag back for later tests; the EXPECT checks above do not return early, so a
    // failed one still gets here.
    g.langJpn = was;
}

TEST(Texts, PlaceholdersAreFilledInOrder) {
    struct Case {
        Text t;
        bool jpn;
        std::initializer_list<std::string> args;
        const char* want;
    } cases[] = {
        {Text::ShareSolved, false, {"Hard #3", "1:05"}, "Hard #3 solved in 1:05"},
        {Text::ShareSolved, true, {"上級 #3", "1:05"}, "上級 #3を1:05で解きました。"},
        {Text::CellPlace, false, {"2", "7"}, "row 2, column 7, "},
        {Text::DamagedStore, false, {"a{}b"}, "Your saved progress could not be read.\nThe damaged file is kept as\na{}b"},
        // Too few arguments leave the rest of the form as it is.
        {Text::CellPlace, true, {"2"}, "2行{}列、"},
        {Text::Continue, false, {"unused"}, "Continue"},
    };
    // An argument is not scanned again for placeholders: "a{}b" comes out unchanged.
    for (const Case& c : cases) EXPECT_EQ(textf(c.t, c.jpn, c.args), c.want);
}

TEST(Texts, RunsOfNamesStayInsideTheirRun) {
    EXPECT_EQ(textAfter(Text::SetBeginner, 0, Text::SetRank), Text::SetBeginner);
    // Offset 5 reaches the last name of the run. Offsets past it, or below zero, fall back to the
    // first name rather than to the nearest end.
    EXPECT_EQ(textAfter(Text::SetBeginner, 5, Text::SetRank), Text::SetRank);
    EXPECT_EQ(textAfter(Text::SetBeginner, 6, Text::SetRank), Text::SetBeginner);
    EXPECT_EQ(textAfter(Text::SetBeginner, -1, Text::SetRank), Text::SetBeginner);
    EXPECT_STREQ(text(textAfter(Text::RankGMaster, 9, Text::RankShodan), true), "（初段）");
}

}  // namespace
