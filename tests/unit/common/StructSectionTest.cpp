/*
 * Checks the form of a single version token and of a whole inventory answer, in which a version
 * line and a data line alternate for the sections. InventoryAnswer builds a well-formed answer,
 * and the loader test damages copies of it in one place each, so that a rejection can be traced to
 * that one change.
 */
#include "common/StructSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ReferenceDataText.h"
#include "common/StructSectionLoader.h"

namespace {

TEST(StructSections, AVersionIsAShortTokenOfLettersAndDigits)
{
    // Dots, hyphens and underscores pass as well, and NULL counts as an ordinary token.
    for (const wchar_t* version : {L"0123456789ABCDEF", L"d41d8cd98f00b204e9800998ecf8427e", L"v2.1-rc_3", L"NULL"})
        EXPECT_TRUE(StructSections::IsWellFormedVersion(version)) << version;
    const std::wstring tooLong(StructSections::LongestVersion + 1, L'A');
    // Apart from the empty and the overlong text, these fail on a character outside the set, such
    // as a blank, a colon, a trailing carriage return or a letter beyond ASCII.
    for (const std::wstring& version : std::vector<std::wstring>{
             L"", tooLong, L"injected fault", L"<html>", L"ERROR:0001", L"A1B2\r", L"Ä1B2", L"a/b"})
        EXPECT_FALSE(StructSections::IsWellFormedVersion(version)) << version.size();
}

// An inventory answer of `lines` lines: version "V<k>" and data "D<k>" for section k, then the
// line of the operator sets.
std::wstring InventoryAnswer(std::size_t lines = 24)
{
    std::wstring text;
    for (std::size_t line = 0; line < lines; ++line) {
        if (line < 2 * StructSections::Count)
            text += (line % 2 == 0 ? L"V" : L"D") + std::to_wstring(line / 2);
        text += L"\n";
    }
    return text;
}

TEST(StructSectionLoader, AnInventoryAnswerHasAllElevenSectionsInTheirForm)
{
    EXPECT_TRUE(CStructSectionLoader::IsInventoryAnswer(CReferenceDataText(InventoryAnswer())));
    EXPECT_TRUE(CStructSectionLoader::IsInventoryAnswer(CReferenceDataText(InventoryAnswer(22))))
        << "the sections are all there";

    std::wstring notAsked = InventoryAnswer();
    // Both lines become empty but keep their line breaks, so the later sections stay in their
    // places.
    notAsked.replace(notAsked.find(L"V7\nD7"), 5, L"\n");  // a section asked for with "-1"
    EXPECT_TRUE(CStructSectionLoader::IsInventoryAnswer(CReferenceDataText(notAsked)));

    std::wstring dataWithoutVersion = InventoryAnswer();
    // Empties only the version line, which leaves D3 without a version.
    dataWithoutVersion.replace(dataWithoutVersion.find(L"V3"), 2, L"");
    std::wstring badVersion = InventoryAnswer();
    badVersion.replace(badVersion.find(L"V10"), 3, L"Fehler 500");
    // Ends after D8, so sections 9 and 10 are missing.
    const std::wstring cut = InventoryAnswer().substr(0, InventoryAnswer().find(L"V9"));
    for (const std::wstring& answer :
        {std::wstring(L""), std::wstring(L"ERROR:0001"), dataWithoutVersion, badVersion, cut}) {
        EXPECT_FALSE(CStructSectionLoader::IsInventoryAnswer(CReferenceDataText(answer))) << answer.size();
    }
}

}  // namespace
