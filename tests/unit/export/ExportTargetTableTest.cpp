// The targets an agent may choose: rights and preferences, IRIS.plus variants, mid-office
// targets, the Polish market, and the default type.
#include <gtest/gtest.h>

#include "export/ExportStringIds.h"
#include "export/ExportTargetTable.h"
#include "net/IrisFlagTable.h"

namespace {

// Fills target choices and menus from a rights context and compares the export types they offer,
// in order. The fixture supplies a context with stub captions and an IRIS flag table; each test
// sets rights, features or country on it before asking CExportTargetTable. The low half of the
// rights word grants targets and the same bits shifted left by 16 mark the preferred one. The
// later tests need no fixture: they check the default type, the way back from an IRIS type and the
// text for a missing caption.
std::vector<int> TypesOf(const std::vector<SExportTargetEntry>& entries)
{
    std::vector<int> types;
    for (const SExportTargetEntry& entry : entries)
        types.push_back(entry.exportType);
    return types;
}

class ExportTargetChoice : public ::testing::Test
{
protected:
    ExportTargetChoice()
    {
        m_context.country = L"DE";
        // Turns a string id into "C" plus its number, so an expected caption such as C4118 names
        // the id that was asked for.
        m_context.caption = [](UINT id) {
            CString text;
            text.Format(L"C%u", id);
            return text;
        };
        m_context.isMaskOperator = [](const CString& op) { return op == L"MASK"; };
        // TUI is IRIS-capable for MySabre (0x4) and the Selling Platform (0x20), bosys mid-office.
        m_iris.Parse(L"#TUI;1;36;1#");
        // The context keeps only a pointer, so the table must live as long as the context is used;
        // as members of one fixture both last for the whole test.
        m_context.irisFlags = &m_iris;
    }

    SExportRightsContext m_context;
    CIrisFlagTable m_iris;
};

TEST_F(ExportTargetChoice, BookingMaskAloneIsSelected)
{
    // 0x400000 is 0x40 shifted by 16: the mask is both granted and preferred.
    m_context.rights = 0x40 | 0x400000;
    const SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(m_context, L"FTI", false);
    EXPECT_EQ(TypesOf(choice.entries), std::vector<int>{100});
    EXPECT_EQ(choice.entries[0].caption, L"C4118");
    EXPECT_EQ(choice.selected, 0);
    EXPECT_TRUE(choice.used);
}

TEST_F(ExportTargetChoice, PreferenceSelectsAndServiceCenterJoins)
{
    // Grants 0x4, 0x20 and 0x4000 give types 1, 3 and 20, and the true below puts 26 in front. The
    // preference 0x20 means type 3, which then sits at index 2.
    m_context.rights = 0x4 | 0x20 | 0x4000 | (0x20u << 16);
    m_context.bosysName = L"Agentur-Bosys";
    const SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(m_context, L"FTI", true);
    EXPECT_EQ(TypesOf(choice.entries), (std::vector<int>{26, 1, 3, 20}));
    EXPECT_EQ(choice.entries[3].caption, L"Agentur-Bosys");
    EXPECT_EQ(choice.selected, 2);
}

TEST_F(ExportTargetChoice, IrisOnlyOperatorGetsTheIrisVariant)
{
    m_context.rights = 0x4 | 0x40000;
    m_context.features = CExportTargetTable::kIrisOnly;
    SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(m_context, L"TUI", false);
    EXPECT_TRUE(choice.entries.empty());
    // Works on the choice the combo call returned: that one stays empty for an operator reached
    // only through IRIS, and this call adds type 14 and selects it.
    ASSERT_TRUE(CExportTargetTable::FillExportTargetList(m_context, L"TUI", choice));
    EXPECT_EQ(TypesOf(choice.entries), std::vector<int>{14});
    EXPECT_EQ(choice.entries[0].caption, L"C4529");
    EXPECT_EQ(choice.selected, 0);
}

TEST_F(ExportTargetChoice, BauEspOperatorHidesTheChoice)
{
    m_context.rights = 0x4;
    // The list has a semicolon on both sides of each code. A listed operator hides the choice
    // although 0x4 grants a target and the last argument is true.
    m_context.bauEsp = L";FTI;ABC;";
    const SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(m_context, L"FTI", true);
    EXPECT_FALSE(choice.shown);
    EXPECT_FALSE(choice.used);
}

TEST_F(ExportTargetChoice, MaskOperatorOnlyGetsTheMask)
{
    m_context.rights = 0x4 | 0x20;
    // The mask operator gets type 100 without the right 0x40, and 0x4 and 0x20 add nothing. Type
    // 26 joins through the last argument, so the menu below, which has no such argument, shows 100
    // alone.
    EXPECT_EQ(TypesOf(CExportTargetTable::FillExportTargetCombo(m_context, L"MASK", true).entries),
        (std::vector<int>{100, 26}));
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"MASK")), std::vector<int>{100});
}

TEST_F(ExportTargetChoice, PolishMarketOffersNoMerlinTarget)
{
    m_context.country = L"PL";
    m_context.rights = 0x2 | 0x4 | 0x4000 | 0x40;
    EXPECT_EQ(TypesOf(CExportTargetTable::FillExportTargetCombo(m_context, L"FTI", false).entries),
        (std::vector<int>{100, 20}));
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"FTI")), (std::vector<int>{100, 20}));
    // With the same rights, only the country changes: type 1 comes back between 100 and 20, which
    // shows that the Polish market had removed it.
    m_context.country = L"DE";
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"FTI")), (std::vector<int>{100, 1, 20}));
}

TEST_F(ExportTargetChoice, MenuWithIrisChoices)
{
    m_context.rights = 0x4 | 0x20 | 0x100;
    // Exactly one IRIS choice: plain and IRIS items side by side.
    m_context.features = CExportTargetTable::kIrisWithMasks;
    // Each IRIS type follows its plain one: 14 after 1 and 10 after 3. Type 9, from right 0x100,
    // has no IRIS partner and stays in each of the three menus of this test.
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"TUI")), (std::vector<int>{1, 14, 3, 10, 9}));
    // IRIS only: the IRIS-capable targets only through IRIS.plus.
    m_context.features = CExportTargetTable::kIrisOnly;
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"TUI")), (std::vector<int>{14, 10, 9}));
    // Both bits: no IRIS item and no plain item of the IRIS-capable targets.
    m_context.features = CExportTargetTable::kIrisOnly | CExportTargetTable::kIrisWithMasks;
    EXPECT_EQ(TypesOf(CExportTargetTable::MenuEntries(m_context, L"TUI")), std::vector<int>{9});
}

TEST_F(ExportTargetChoice, MidOfficeTargetsWithInstalledClient)
{
    m_context.rights = 0x4;
    m_context.features = CExportTargetTable::kIrisWithMasks;
    // Type 21 appears without the right 0x4000: the installed client and the operator's mid-office
    // flag are enough. Its caption is the agency's own bosys name with the IRIS suffix.
    m_context.midOfficeClients = 1;
    m_context.bosysName = L"Eigen";
    const std::vector<SExportTargetEntry> menu = CExportTargetTable::MenuEntries(m_context, L"TUI");
    ASSERT_EQ(TypesOf(menu), (std::vector<int>{1, 14, 21}));
    EXPECT_EQ(menu[2].caption, L"Eigen - IRIS.plus");
}

TEST_F(ExportTargetChoice, SpecialOperatorsWithoutChannelGetNothing)
{
    // 0x4 would give another operator type 1; these two codes get no target in spite of it.
    m_context.rights = 0x4;
    EXPECT_TRUE(CExportTargetTable::MenuEntries(m_context, L"buy").empty());
    EXPECT_FALSE(CExportTargetTable::FillExportTargetCombo(m_context, L"SPT", false).used);
}

TEST(ExportTargetDefaults, DefaultTypeFromPreferencesAndRights)
{
    // A preference wins even without its grant: 0x4 with 0x20 shifted by 16 gives 3, and one from
    // the server word gives 100. Without a preference the grants decide, with 0x4 before 0x20. The
    // result 0 is a type of its own and also what no rights at all give.
    const struct
    {
        DWORD rights;
        DWORD server;
        int type;
    } cases[] = {
        {0x4 | (0x20u << 16), 0, 3},
        {0x4 | 0x20, 0x40u << 16, 100},
        {0x4 | 0x20, 0, 1},
        {0x1, 0, 0},
        {0x4000, 0, 20},
        {(0x2u << 16) | 0x4, 0, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExportTargetTable::DefaultExportType(c.rights, c.server), c.type) << std::hex << c.rights;
}

TEST(ExportTargetDefaults, IrisFallbackWhenTheOperatorLacksTheTarget)
{
    // The second argument holds the operator's IRIS flags. 0x20 lacks the 0x4 that type 14 needs,
    // so plain type 1 takes over; with 0x4 present, or for a type that is already plain, there is
    // no fallback.
    EXPECT_EQ(CExportTargetTable::IrisFallback(14, 0x20), 1);
    EXPECT_EQ(CExportTargetTable::IrisFallback(14, 0x4), std::nullopt);
    EXPECT_EQ(CExportTargetTable::IrisFallback(1, 0), std::nullopt);
}

TEST(ExportTargetDefaults, MissingCaptionShowsItsId)
{
    SExportRightsContext context;
    EXPECT_EQ(CExportTargetTable::Caption(context, IDS_EXPORT_BOSYS), L"--- IDS(4856) ---");
}

}  // namespace
