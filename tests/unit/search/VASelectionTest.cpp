/*
 * Checks how CVASelection reads typed operator codes and which flags its factory functions set.
 * Typed text is split into an include list and an exclude list, where a minus marks the excluded
 * code. No model takes part, so the codes need not belong to known operators.
 */
#include "search/VASelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<std::wstring>;

Codes AsCodes(const std::vector<CString>& list)
{
    Codes codes;
    for (const CString& code : list) {
        codes.push_back(code.Std());
    }
    return codes;
}

TEST(VASelectionParse, TypedTextGivesIncludedAndExcludedCodes)
{
    struct Case
    {
        std::wstring text;
        Codes include;
        Codes exclude;
    };
    // Lower-case words before the first code are skipped, as "tui," is, but once a code was read
    // such a word ends the reading. A minus needs no blank before it, so "AB-CD" includes AB and
    // excludes CD. Digits and the signs _ : . can belong to a code, while comma and semicolon
    // separate, and a repeated code is kept once.
    const std::vector<Case> cases = {
        {L"tui, ABC -DEF", {L"ABC"}, {L"DEF"}},
        {L"ABC X DEF", {L"ABC"}, {}},     // a one-character token ends the reading
        {L"ABC Def GHI", {L"ABC"}, {}},   // so does a word with lower-case letters
        {L"ABC - DEF", {L"ABC"}, {}},     // and a minus before no code
        {L"ABC -ABC DEF", {L"DEF"}, {}},  // in both lists: in neither
        {L"AB-CD", {L"AB"}, {L"CD"}},
        {L"AB\nCD\r\n-EF", {L"AB", L"CD"}, {L"EF"}},  // line breaks separate like blanks
        {L"A1_:. B2;C3,D4", {L"A1_:.", L"B2", L"C3", L"D4"}, {}},
        {L"--AB", {}, {}},
        {L"ŻAB ÉTÉ", {L"AB"}, {}},  // Ż is skipped; T followed by É is no code
        {L"", {}, {}},
        {L"   ", {}, {}},
        {L"ZZ ZZ -YY -YY", {L"ZZ"}, {L"YY"}},
    };
    for (const Case& test : cases) {
        const CVASelection selection = CVASelection::TypedCodes(654, test.text, true, true);
        EXPECT_EQ(AsCodes(selection.GetIncludeCodes()), test.include) << test.text;
        EXPECT_EQ(AsCodes(selection.GetExcludeCodes()), test.exclude) << test.text;
    }
}

TEST(VASelectionParse, ListedIncludedFalseSwapsTheLists)
{
    // The minus is read as usual but the roles are exchanged: DEF is now included and ABC
    // excluded.
    const CVASelection selection = CVASelection::TypedCodes(654, L"tui, ABC -DEF", true, false);
    EXPECT_EQ(AsCodes(selection.GetIncludeCodes()), Codes{L"DEF"});
    EXPECT_EQ(AsCodes(selection.GetExcludeCodes()), Codes{L"ABC"});
}

TEST(VASelectionParse, ParsingAgainStartsFromNothing)
{
    CVASelection selection = CVASelection::TypedCodes(654, L"ABC -DEF", true, true);
    selection.ParseCodes(L"GHI");
    EXPECT_EQ(AsCodes(selection.GetIncludeCodes()), Codes{L"GHI"});
    EXPECT_TRUE(selection.GetExcludeCodes().empty());
}

TEST(VASelectionParse, LongTypedTextIsReadToItsEnd)
{
    std::wstring text;
    // C0 to C499 are 500 different codes of at least two characters; a duplicate would be merged
    // and a single character would end the reading.
    for (int index = 0; index < 500; ++index) {
        text += L"C" + std::to_wstring(index) + L", ";
    }
    const CVASelection selection = CVASelection::TypedCodes(654, text, true, true);
    EXPECT_EQ(selection.includeCodes.size(), 500u);
}

TEST(VASelectionForms, EachFormSetsItsFlags)
{
    struct Case
    {
        const char* form;
        CVASelection selection;
        bool useSets, keepX, listedIncluded, exact, set1, set2, set3;
    };
    // The two booleans of TypedCodes are bKeepX and then bListedIncluded; those of OperatorSets
    // stand for sets 1 to 3. 777 shows that TravelType takes a number the model tests have no mask
    // for.
    const std::vector<Case> cases = {
        {"exact", CVASelection::ExactCodes(652, L"ABC"), false, true, true, true, false, false, false},
        {"typed", CVASelection::TypedCodes(653, L"ABC", false, false), false, false, false, false, false, false, false},
        {"sets", CVASelection::OperatorSets(655, true, false, true), true, true, true, false, true, false, true},
        {"travel type", CVASelection::TravelType(777), false, true, true, false, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.form);
        EXPECT_EQ(test.selection.bUseSets, test.useSets);
        EXPECT_EQ(test.selection.bKeepX, test.keepX);
        EXPECT_EQ(test.selection.bListedIncluded, test.listedIncluded);
        EXPECT_EQ(test.selection.bExactCodes, test.exact);
        EXPECT_EQ(test.selection.bSet1, test.set1);
        EXPECT_EQ(test.selection.bSet2, test.set2);
        EXPECT_EQ(test.selection.bSet3, test.set3);
    }
    EXPECT_EQ(CVASelection::OperatorSets(655, true, false, true).nPort, 655);
    EXPECT_TRUE(CVASelection::OperatorSets(655, true, true, true).includeCodes.empty());
}

}  // namespace
