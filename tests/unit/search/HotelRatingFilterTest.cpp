// The filter text of the extended hotel search by ratings.
#include "search/HotelRatingFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/AppStrings.h"

namespace {

// An area that is switched off still writes "_0|0", so the text keeps one entry per area and each
// area keeps its position.
CString OffAreas(int count)
{
    CString text;
    for (int i = 0; i < count; ++i)
        text += L"_0|0";
    return text;
}

// Recommendation and target group are list positions, not the values written to the text:
// recommendation 2 comes out as 900. The area groups are filled in here so that the tests can
// index them directly.
CErwHotelSucheData Choice(int recommendation, int slider, int targetGroup)
{
    CErwHotelSucheData choice;
    choice.nEmpfehlung = recommendation;
    choice.nBewertung = slider;
    choice.nZielgruppe = targetGroup;
    choice.vecKriterien = MakeRatingAreaGroups();
    return choice;
}

TEST(HotelRatingFilter, AreasMatchTheDialog)
{
    // Fifteen areas match the toggle ids 2406 to 2420 checked below, one id per area.
    ASSERT_EQ(RatingAreas().size(), 15u);
    std::set<int> ids;
    for (const SRatingArea& area : RatingAreas()) {
        // The checks of an area are kept as bits of a mask, and eight criteria fill it up to 0xFF.
        EXPECT_LE(area.criterionCount, 8);
        for (const SRatingCriterion& criterion : area.Criteria()) {
            // The set spans all areas, so a control id may not be repeated in another area either.
            EXPECT_TRUE(ids.insert(criterion.controlId).second) << criterion.controlId;
            EXPECT_GE(criterion.controlId, 2421);
            EXPECT_LE(criterion.controlId, 2512);
        }
    }
    const std::vector<KRITERIENGRUPPE> groups = MakeRatingAreaGroups();
    EXPECT_EQ(groups.front().nGruppenId, 2406);
    EXPECT_EQ(groups.back().nGruppenId, 2420);
    EXPECT_EQ(groups[12].vecMerkmale.size(), 8u);  // "Skigebiet"
}

TEST(HotelRatingFilter, Texts)
{
    struct Case
    {
        const char* what;
        CErwHotelSucheData choice;
        CString expected;
    };
    CErwHotelSucheData example = Choice(2, 45, 3);
    example.vecKriterien[0].bAktiv = true;
    // Bits 0 and 6 give 64 + 1 = 65, the number after the bar in the expected "_40|65".
    example.vecKriterien[0].nMaske = 0x41;  // "Sauberkeit" and "Charme"

    CErwHotelSucheData emptyArea = Choice(0, 0, 0);
    // Switching an area on is a choice in itself: it is written as "_40|0" and makes the text
    // non-empty even with no criterion checked.
    emptyArea.vecKriterien[3].bAktiv = true;

    CErwHotelSucheData skiArea = Choice(0, 0, 0);
    skiArea.vecKriterien[12].bAktiv = true;
    skiArea.vecKriterien[12].nMaske = 0xFF;

    CErwHotelSucheData switchedOff = Choice(0, 0, 0);
    switchedOff.vecKriterien[0].nMaske = 0x7F;  // checks of an area that is off count for nothing

    CErwHotelSucheData noAreasYet = Choice(3, 0, 0);
    // Even with no groups in the record the text must list all fifteen areas, each as off.
    noAreasYet.vecKriterien.clear();

    // The text runs: 1, recommendation, slider, fifteen areas, then va and ar. With nothing chosen
    // it is empty rather than a row of zeros. An unknown recommendation is written as 0, while an
    // unknown target group drops the va part altogether.
    const Case cases[] = {
        {"nothing chosen", Choice(0, 0, 0), L""},
        {"record never opened", CErwHotelSucheData{}, L""},
        {"only family", Choice(0, 0, 1), L"1_0_0" + OffAreas(15) + L"_va:1_ar:0"},
        {"the worked example", example, L"1_900_45_40|65" + OffAreas(14) + L"_va:3_ar:0"},
        {"area on without criteria", emptyArea, L"1_0_0" + OffAreas(3) + L"_40|0" + OffAreas(11) + L"_va:0_ar:0"},
        {"all of Skigebiet", skiArea, L"1_0_0" + OffAreas(12) + L"_40|255" + OffAreas(2) + L"_va:0_ar:0"},
        {"checks of an area that is off", switchedOff, L""},
        {"80 %", Choice(1, 0, 0), L"1_800_0" + OffAreas(15) + L"_va:0_ar:0"},
        {"100 % without areas in the record", noAreasYet, L"1_1000_0" + OffAreas(15) + L"_va:0_ar:0"},
        {"slider only", Choice(0, 60, 0), L"1_0_60" + OffAreas(15) + L"_va:0_ar:0"},
        {"slider beyond its range is held to 60", Choice(0, 600, 0), L"1_0_60" + OffAreas(15) + L"_va:0_ar:0"},
        {"unknown recommendation and target group", Choice(9, 10, 7), L"1_0_10" + OffAreas(15) + L"_ar:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildHotelRatingFilter(c.choice), c.expected);
        // HasRatingChoice has to agree with the builder: it is true exactly when the text is not
        // empty.
        EXPECT_EQ(HasRatingChoice(c.choice), !c.expected.IsEmpty());
    }
}

TEST(HotelRatingFilter, AreasAreFoundByTheirToggleNotTheirPlace)
{
    CErwHotelSucheData choice = Choice(0, 0, 0);
    // After the swap the first record carries the last area's toggle id, yet its entry must still
    // come out last in the text.
    std::swap(choice.vecKriterien[0], choice.vecKriterien[14]);
    choice.vecKriterien[0].bAktiv = true;   // now "Wellness"
    choice.vecKriterien[0].nMaske = 0x1FF;  // a bit beyond its five criteria
    // Five criteria allow the bits 0x1F, so 0x1FF is cut down to 31.
    EXPECT_EQ(BuildHotelRatingFilter(choice), L"1_0_0" + OffAreas(14) + L"_40|31_va:0_ar:0");
}

// The names of the areas and criteria come from the shipped string tables.
TEST(HotelRatingFilter, AreaAndCriterionNamesHaveATextInEveryLanguage)
{
    const std::filesystem::path previous = GetAppStringFolder();
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    std::set<UINT> ids;
    for (const SRatingArea& area : RatingAreas()) {
        // Area and criterion labels go into the same set, so no text id may serve both an area and
        // a criterion.
        EXPECT_TRUE(ids.insert(area.labelId).second) << area.toggleId;
        for (const SRatingCriterion& criterion : area.Criteria())
            EXPECT_TRUE(ids.insert(criterion.labelId).second) << criterion.controlId;
    }
    for (AppLanguage language :
        {AppLanguage::German, AppLanguage::English, AppLanguage::French, AppLanguage::Polish, AppLanguage::Dutch}) {
        for (UINT id : ids) {
            CString text;
            EXPECT_TRUE(LoadAppStringFrom(text, language, id)) << AppLanguageFileCode(language) << " " << id;
            EXPECT_FALSE(text.IsEmpty()) << AppLanguageFileCode(language) << " " << id;
        }
    }
    // The last area's last criterion: the ids follow the areas in order.
    CString text;
    LoadAppStringFrom(text, AppLanguage::English, RatingAreas().back().Criteria().back().labelId);
    EXPECT_EQ(text, CString(L"Ambience"));
    // Toggle 2418 is 2406 + 12, the same area as index 12 in the groups.
    LoadAppStringFrom(text, AppLanguage::German, FindRatingArea(2418)->labelId);
    EXPECT_EQ(text, CString(L"Skigebiet"));
    // The folder is restored by hand, as there is no fixture here. EXPECT lets the test run on to
    // this line after a failure; an ASSERT above would return early and leave the folder changed
    // for later tests.
    SetAppStringFolder(previous);
}

}  // namespace
