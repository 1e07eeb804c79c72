// The auto-complete drop-down's list: candidates that begin with the typed text (case ignored),
// sorted without regard to case, and the selection keys with their wrap-around.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ACListModel.h"

namespace {

using Texts = std::vector<std::wstring>;
using EKey = CACListModel::EKey;

// Hands the texts over in the order given, without sorting them, so the order a test sees in
// Shown() comes from the model.
CACListModel ListOf(const Texts& candidates)
{
    CACListModel list;
    for (const std::wstring& text : candidates)
        list.AddCandidate(text);
    return list;
}

}  // namespace

TEST(ACListModelTest, ShowsTheCandidatesThatBeginWithTheText)
{
    CACListModel list = ListOf({L"Strandnah", L"pool", L"Sauna", L"Pool-Bar", L"Ruhige Lage", L"Świeże"});
    struct SCase
    {
        std::wstring typed;
        Texts shown;
    };
    // The cases run on one list, so each Filter must replace the result of the one before. "śW"
    // finding "Świeże" needs case folding beyond ASCII, and empty text shows nothing rather than
    // every candidate.
    const SCase cases[] = {
        {L"po", {L"pool", L"Pool-Bar"}},
        {L"S", {L"Sauna", L"Strandnah"}},
        {L"śW", {L"Świeże"}},
        {L"x", {}},
        {L"", {}},
    };
    for (const SCase& c : cases) {
        // The narrowing to std::string serves only the failure message; a letter such as ś does
        // not survive it.
        EXPECT_EQ(list.Filter(c.typed), !c.shown.empty()) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(list.Shown(), c.shown);
    }
    list.RemoveAll();
    EXPECT_FALSE(list.Filter(L"p"));
}

TEST(ACListModelTest, KeysMoveTheSelectionAndWrap)
{
    CACListModel list = ListOf({L"a1", L"a2", L"a3", L"a4", L"a5"});
    ASSERT_TRUE(list.Filter(L"a"));
    // With two rows visible, selecting a5 (index 4) scrolls the top to 3, so that a4 and a5 show.
    list.SetVisibleRows(2);
    EXPECT_EQ(list.GetSelectedText(), L"a1") << "without a selection the first entry";
    EXPECT_EQ(list.MoveSelection(EKey::Up), L"a5") << "Up without a selection takes the last";
    EXPECT_EQ(list.GetTop(), 3);
    EXPECT_EQ(list.MoveSelection(EKey::Down), L"a1");
    EXPECT_EQ(list.GetTop(), 0);
    // A page is the two visible rows: index 0 goes to 2, then to 4. Unlike Down, PageDown does not
    // wrap there.
    EXPECT_EQ(list.MoveSelection(EKey::PageDown), L"a3");
    EXPECT_EQ(list.MoveSelection(EKey::PageDown), L"a5");
    EXPECT_EQ(list.MoveSelection(EKey::PageDown), L"a5") << "page down stops at the end";
    EXPECT_EQ(list.MoveSelection(EKey::Home), L"a1");
    EXPECT_EQ(list.MoveSelection(EKey::End), L"a5");

    // The same number of matches keeps the selection; another number clears it.
    ASSERT_TRUE(list.Filter(L"A"));
    EXPECT_EQ(list.GetSelection(), 4);
    ASSERT_TRUE(list.Filter(L"a3"));
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_EQ(list.GetTop(), 0);
}
