// The hotel and holiday-home attribute tables, the feature checks and their counts.
#include "search/HotelAttributeTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "search/ObjektAttributeTable.h"

namespace {

// Insert into a set reports false in second when the value is already there, so a duplicate bit,
// control or tooltip fails at the entry that repeats it, and the streamed number names the entry.
TEST(HotelAttributeTable, EveryAttributeHasItsOwnBitControlAndTooltip)
{
    std::set<int> bits, controls;
    std::set<UINT> tips;
    for (const SHotelAttribute& attribute : HotelAttributes()) {
        EXPECT_TRUE(bits.insert(attribute.bit).second) << attribute.bit;
        EXPECT_TRUE(controls.insert(attribute.controlId).second) << attribute.controlId;
        EXPECT_TRUE(tips.insert(attribute.tooltipId).second);
        EXPECT_GE(attribute.bit, 0);
        // Eight words of 32 bits give bits 0 to 255; a higher bit would have no word to live in.
        EXPECT_LT(attribute.bit, 256);
    }
    // The size is fixed on purpose: adding or removing an attribute in the table means changing
    // this number too.
    EXPECT_EQ(bits.size(), 49u);
}

// Checks the split of a bit number into word and mask: the word is bit / 32, the mask is 1 shifted
// by bit % 32. Bit 76, for example, is 2 * 32 + 12, so it lands in word 2 as 0x1000.
TEST(HotelAttributeTable, AttributesLandInTheirWords)
{
    struct Case
    {
        int controlId;
        int word;
        DWORD mask;
    };
    const Case cases[] = {
        {1054, 0, 0x1},       // "Pool", bit 0
        {2177, 6, 0x4000},    // "Internet", bit 206 = bit 14 of word 6 (nWellBit4)
        {1008, 0, 0x100000},  // "Familien", bit 20
        {1051, 2, 0x1000},    // "Direkte Strandlage", bit 76
        {1062, 1, 0x800},     // "Wellness", bit 43
        {2172, 6, 0x2},       // bit 193
        {2182, 4, 0x1000},    // bit 140
    };
    for (const Case& c : cases) {
        const SHotelAttribute* attribute = FindHotelAttributeByControl(c.controlId);
        // ASSERT rather than EXPECT, because the pointer is dereferenced just below; a control
        // that is not found ends the whole test, including the cases after it.
        ASSERT_NE(attribute, nullptr) << c.controlId;
        HotelAttributeMask mask{};
        SetAttributeBit(mask, attribute->bit, true);
        // The expected mask is zero except for one word, so comparing whole masks also catches a
        // stray bit set in another word.
        HotelAttributeMask expected{};
        expected[c.word] = c.mask;
        EXPECT_EQ(mask, expected) << c.controlId;
        EXPECT_EQ(CountHotelAttributes(mask), 1);
    }
}

// A stored mask may hold bits that the table does not know. They have to survive the trip into the
// words and back, while the active count covers table attributes alone.
TEST(HotelAttributeTable, BitsOfNoAttributeAreKeptButNotCounted)
{
    SHotelAttributeWords words;
    HotelAttributeMask mask{};
    mask[7] = 0x80000000u;  // bit 255: no attribute
    SetAttributeBit(mask, 0, true);
    SetAttributeBit(mask, 206, true);
    StoreHotelMask(words, mask);
    // Three bits are set, 0, 206 and 255, but 255 belongs to no attribute, so the count is 2.
    EXPECT_EQ(words.nAktiveAttribs, 2);
    EXPECT_EQ(words.nWellBit5, 0x80000000u);
    EXPECT_EQ(HotelMaskOf(words), mask);

    // Bit 300 would fall into word 9, past the last word 7. The words still hold the mask from
    // before this call, so the comparison below proves that nothing was written.
    SetAttributeBit(mask, 300, true);  // out of range: ignored
    EXPECT_FALSE(TestAttributeBit(mask, -1));
    EXPECT_EQ(HotelMaskOf(words), mask);
}

// A click on a feature check: the bit of the current kind follows the box; the count comes from
// the words, so a box that was already in step changes nothing.
TEST(HotelAttributeTable, FeatureChecksFollowTheTravelType)
{
    struct Case
    {
        const char* what;
        int controlId;
        bool holidayHomes;
        SHotelAttributeWords after;  // from empty words, checked
    };
    // Builds the full expected state for a hotel click: one bit in one of the first three words
    // and a hotel count of 1. The holiday-home fields stay at their defaults, so a click that
    // touches the wrong kind fails the comparison.
    auto hotel = [](DWORD b1, DWORD b2, DWORD b3) {
        SHotelAttributeWords w;
        w.nHotelBit = b1, w.nHotelBit2 = b2, w.nHotelBit3 = b3, w.nAktiveAttribs = 1;
        return w;
    };
    // The holiday-home counterpart: these bits share a single word and have a count of their own,
    // separate from the hotel count.
    auto objekt = [](DWORD bits) {
        SHotelAttributeWords w;
        w.nObjektBit = bits, w.nAktiveAttribsFewo = 1;
        return w;
    };
    // The same four controls are run for both travel types. Control 2026 is the odd one: it sets
    // 0x4 for holiday homes but leaves the hotel words empty.
    const Case cases[] = {
        {"families", 2024, false, hotel(0x100000, 0, 0)},
        {"beach", 2025, false, hotel(0, 0, 0x1000)},
        {"sea view is a room filter", 2026, false, SHotelAttributeWords{}},
        {"wellness", 2027, false, hotel(0, 0x800, 0)},
        {"families, holiday homes", 2024, true, objekt(0x1)},
        {"beach, holiday homes", 2025, true, objekt(0x2)},
        {"sea view, holiday homes", 2026, true, objekt(0x4)},
        {"wellness, holiday homes", 2027, true, objekt(0x8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHotelAttributeWords words;
        const bool changed = ApplyFeatureCheck(words, c.controlId, true, c.holidayHomes);
        EXPECT_EQ(words, c.after);
        // At this point words equals the expected state, so a change must be reported exactly when
        // that state differs from empty words; the hotel case of 2026 must return false.
        EXPECT_EQ(changed, !(words == SHotelAttributeWords{}));
        // The same click again (a box out of step) neither changes nor counts twice.
        EXPECT_FALSE(ApplyFeatureCheck(words, c.controlId, true, c.holidayHomes));
        EXPECT_EQ(words, c.after);
        // Unchecking has to undo both the bit and the count, which brings the words back to their
        // starting state.
        ApplyFeatureCheck(words, c.controlId, false, c.holidayHomes);
        EXPECT_EQ(words, SHotelAttributeWords{});
        // value_or folds two results together: a box that is known to be off, and no value at all,
        // as for 2026 with hotels.
        EXPECT_EQ(FeatureCheckState(words, c.controlId, c.holidayHomes).value_or(false), false);
    }
}

// With empty words there is no bit to clear, so unchecking reports no change and leaves both
// counts at 0 instead of subtracting one.
TEST(HotelAttributeTable, UncheckingNeverDrivesTheCountBelowZero)
{
    SHotelAttributeWords words;
    EXPECT_FALSE(ApplyFeatureCheck(words, 2024, false, false));
    EXPECT_FALSE(ApplyFeatureCheck(words, 2024, false, true));
    EXPECT_EQ(words.nAktiveAttribs, 0);
    EXPECT_EQ(words.nAktiveAttribsFewo, 0);
    EXPECT_FALSE(FeatureCheckState(words, 2026, false).has_value());  // keeps its state
}

// A distance combo owns a run of bits in the shared word, and item n stands for the n-th bit of
// that run. The sea range starts at bit 13, so item 3 is bit 15; the lift range starts at bit 19,
// so item 6 is bit 24.
TEST(ObjektAttributeTable, DistanceCombosHoldOneBitOfTheirRange)
{
    const SObjektDistanceCombo& sea = *FindObjektDistanceCombo(2062);
    const SObjektDistanceCombo& lift = *FindObjektDistanceCombo(2063);
    DWORD word = 0x3F << 13;  // all of the sea range
    word = WithObjektDistance(word, sea, 3);
    EXPECT_EQ(word, DWORD(1) << 15);  // "bis 500m": bit 15 alone
    // Item 0 has no bit of its own: choosing it just clears the range.
    EXPECT_EQ(WithObjektDistance(word, sea, 0), 0u);
    // Setting one combo must leave the other's bits alone, so the sea bit 15 is still there
    // afterwards.
    word = WithObjektDistance(word, lift, 6);
    EXPECT_EQ(word, (DWORD(1) << 15) | (DWORD(1) << 24));
    EXPECT_EQ(ObjektDistanceItem(word, lift), 6);

    // Two bits of a range stored: the lower one is shown.
    EXPECT_EQ(ObjektDistanceItem((1u << 14) | (1u << 16), sea), 2);
    EXPECT_EQ(ObjektDistanceItem(0, sea), 0);
}

TEST(ObjektAttributeTable, CountTakesBitsZeroToTwentyNine)
{
    EXPECT_EQ(CountObjektAttributes(0), 0);
    // Bit 13 lies in the sea distance range, so a chosen distance counts as one attribute just
    // like a feature bit.
    EXPECT_EQ(CountObjektAttributes((1u << 25) | (1u << 13) | 1u), 3);
    // Bits 30 and 31 are outside the counted range, so a word holding only those counts as 0.
    EXPECT_EQ(CountObjektAttributes(0xC0000000u), 0);
    EXPECT_EQ(ObjektAttributes().size(), 14u);
}

// The labels and headings of both attribute dialogs are read from the shipped string tables.
class AttributeTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The string folder outlives a single test, so the old one is saved before it is replaced;
        // the other order would lose it.
        m_previous = GetAppStringFolder();
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    }
    // GoogleTest runs TearDown even after a failed assertion in the test body, so later tests get
    // their folder back.
    void TearDown() override { SetAppStringFolder(m_previous); }

private:
    std::filesystem::path m_previous;
};

constexpr AppLanguage kLanguages[] = {
    AppLanguage::German, AppLanguage::English, AppLanguage::French, AppLanguage::Polish, AppLanguage::Dutch};

TEST_F(AttributeTexts, EveryLabelAndHeadingHasATextInEveryLanguage)
{
    std::vector<UINT> ids;
    for (const SHotelAttribute& attribute : HotelAttributes())
        ids.push_back(attribute.labelId);
    for (const SDialogHeading& heading : HotelAttributeHeadings())
        ids.push_back(heading.textId);
    for (const SObjektAttribute& attribute : ObjektAttributes())
        ids.push_back(attribute.labelId);
    for (const SDialogHeading& heading : ObjektAttributeHeadings())
        ids.push_back(heading.textId);
    for (const SObjektDistanceCombo& combo : ObjektDistanceCombos())
        ids.push_back(combo.labelId);
    // Duplicates collapse in the set, so equal sizes mean that no text id is used twice, not even
    // between the hotel and the holiday-home dialog.
    EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), ids.size()) << "each control has a text of its own";
    for (AppLanguage language : kLanguages) {
        for (UINT id : ids) {
            CString text;
            // Loading and emptiness are checked separately, so an entry that is present but blank
            // fails as well.
            EXPECT_TRUE(LoadAppStringFrom(text, language, id)) << AppLanguageFileCode(language) << " " << id;
            EXPECT_FALSE(text.IsEmpty()) << AppLanguageFileCode(language) << " " << id;
        }
    }
}

TEST_F(AttributeTexts, LabelsAreTheTextsOfTheirControls)
{
    struct Case
    {
        AppLanguage language;
        UINT id;
        const wchar_t* text;
    };
    // Control ids are unique only within a dialog: 1054 is the pool for hotels but the whirlpool
    // for holiday homes, so the label must be looked up in the matching table. The doubled && is
    // how Windows control text shows a single ampersand.
    const Case cases[] = {
        {AppLanguage::German, FindHotelAttributeByControl(1008)->labelId, L"Familien"},
        {AppLanguage::Dutch, FindHotelAttributeByControl(1054)->labelId, L"Zwembad"},
        {AppLanguage::English, FindHotelAttributeByControl(1066)->labelId, L"Action && fun"},
        {AppLanguage::French, HotelAttributeHeadings().front().textId, L"Public cible"},
        {AppLanguage::German, FindObjektAttributeByControl(1054)->labelId, L"Whirlpool"},
        {AppLanguage::Polish, ObjektAttributeHeadings().back().textId, L"Odległości"},
        {AppLanguage::French, FindObjektDistanceCombo(2063)->labelId, L"Distance remontées :"},
    };
    for (const Case& c : cases) {
        CString text;
        LoadAppStringFrom(text, c.language, c.id);
        EXPECT_EQ(text, CString(c.text)) << AppLanguageFileCode(c.language) << " " << c.id;
    }
}

// Item 0 and items outside the range share the "any" wording, so a bad index still yields a usable
// text.
TEST_F(AttributeTexts, DistanceItemsAreWordedInTheGivenLanguage)
{
    struct Case
    {
        int item;
        AppLanguage language;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, AppLanguage::German, L"beliebig"},
        {1, AppLanguage::English, L"direct"},
        {2, AppLanguage::German, L"bis 200m"},
        {3, AppLanguage::French, L"jusqu'à 500m"},
        {6, AppLanguage::Polish, L"do 5000m"},
        {kObjektDistanceItems, AppLanguage::Dutch, L"maakt niet uit"},  // out of range: "any"
        {-1, AppLanguage::German, L"beliebig"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjektDistanceItemText(c.item, c.language), CString(c.text))
            << c.item << " " << AppLanguageFileCode(c.language);
}

}  // namespace
