/*
 * Checks a drop-down list of transfer options: which rows a bit mask produces, how a row gets
 * selected and which lcfilter parameter follows from it. The fixture writes its own text file and
 * points the string folder at it, so the expected wording comes from the test itself. Fill builds
 * the rows, SelectByBit or SelectByCode moves the selection, and the getters read it back; the
 * last test leaves out Fill to pin the answers of an empty list.
 */
#include "search/TransferComboBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A German string table with the texts of the transfer list; 5121 is left out on purpose.
class TransferComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path folder = home.Root() / "strings";
        fs::create_directories(folder);
        vel::test::WriteFileBytes(folder / "de.txt",
            "4151\tegal\n4829\tTransfer\n4901\tZug zum Flug\n4539\tnur mit Transfer\n"
            "4624\tnur ohne Transfer\n4538\tnur mit Mietwagen\n");
        SetAppStringFolder(folder);
        SetAppLanguage(AppLanguage::German);
    }
    void TearDown() override { SetAppStringFolder(previousFolder); }

    std::vector<std::pair<std::wstring, DWORD>> Entries() const
    {
        std::vector<std::pair<std::wstring, DWORD>> entries;
        for (const auto& entry : choice.GetEntries()) {
            entries.emplace_back(entry.text.Std(), entry.itemData);
        }
        return entries;
    }

    vel::test::TempHome home;
    // Read while the fixture is constructed, before SetUp changes the folder; read any later,
    // TearDown would put back the temporary folder.
    fs::path previousFolder = GetAppStringFolder();
    CTransferComboBox choice;
};

TEST_F(TransferComboBoxTest, FillListsTheRowsOfTheMaskAfterTheNoPreferenceEntry)
{
    choice.Fill(CTransferComboBox::kDefaultMask, true);
    EXPECT_EQ(Entries(),
        (std::vector<std::pair<std::wstring, DWORD>>{
            {L"egal", 0}, {L"nur mit Transfer", 1}, {L"nur ohne Transfer", 2}, {L"nur mit Mietwagen", 4}}));
    EXPECT_EQ(choice.GetSelection(), 0);

    // A second Fill replaces the earlier rows. With false the first row reads "Transfer" instead
    // of "egal", still with item data 0.
    choice.Fill(CTransferComboBox::kHotelOnlyMask, false);
    // 5121 has no text in this table: the entry shows the text before it.
    EXPECT_EQ(Entries(),
        (std::vector<std::pair<std::wstring, DWORD>>{
            {L"Transfer", 0}, {L"nur mit Mietwagen", 4}, {L"nur mit Mietwagen", 16}}));
}

TEST_F(TransferComboBoxTest, ParameterOfEachEntryWithAndWithoutTrain)
{
    // 0x1F holds the bits 1, 2, 4, 8 and 16, so each case below finds a row to select.
    choice.Fill(0x1F, true);
    struct Case
    {
        DWORD bit;
        const wchar_t* withoutTrain;
        const wchar_t* withTrain;
    };
    // The train sets the value 2 in each number of the parameter: 512;0 becomes 514;2 and 1
    // becomes 3, while the row with bit 8 already has 2 and stays the same.
    const std::vector<Case> cases = {
        {0, L"", L"&lcfilter=2"}, {1, L"&lcfilter=512;0", L"&lcfilter=514;2"}, {2, L"&lcfilter=512", L"&lcfilter=514"},
        {4, L"&lcfilter=1", L"&lcfilter=3"}, {16, L"&lcfilter=2048", L"&lcfilter=2050"},
        {8, L"&lcfilter=2", L"&lcfilter=2"},  // "Zug zum Flug" listed as an entry of its own
    };
    for (const Case& test : cases) {
        choice.SelectByBit(test.bit);
        EXPECT_EQ(choice.GetSelectedBit(), test.bit);
        EXPECT_EQ(choice.GetLcFilterParam(false).Std(), test.withoutTrain) << test.bit;
        EXPECT_EQ(choice.GetLcFilterParam(true).Std(), test.withTrain) << test.bit;
    }
}

TEST_F(TransferComboBoxTest, SelectingByStoredCodeOrBit)
{
    choice.Fill(CTransferComboBox::kDefaultMask, true);
    struct Case
    {
        int code;
        DWORD selectedBit;
    };
    // A stored code is not the bit itself: code 3 selects bit 4. Code 0 comes last, so returning
    // to the first row is a real change.
    const std::vector<Case> cases = {{1, 1}, {2, 2}, {3, 4}, {0, 0}};
    for (const Case& test : cases) {
        choice.SelectByCode(test.code);
        EXPECT_EQ(choice.GetSelectedBit(), test.selectedBit) << test.code;
    }
    choice.SelectByCode(2);
    choice.SelectByCode(9);  // no row has it: the selection stays
    EXPECT_EQ(choice.GetSelectedBit(), 2u);
    choice.SelectByBit(0x6);
    EXPECT_EQ(choice.GetSelectedBit(), 2u) << "the first entry sharing a bit";
    // Unlike an unknown code, a bit without a row does move the selection, here from bit 2 back to
    // the first row.
    choice.SelectByBit(0x100);
    EXPECT_EQ(choice.GetSelection(), 0);
}

TEST_F(TransferComboBoxTest, HotelOnlyListIgnoresATransferCode)
{
    choice.Fill(CTransferComboBox::kHotelOnlyMask, true);
    // Code 1 belongs to bit 1, which this mask does not list, so the first row stays selected.
    choice.SelectByCode(1);
    EXPECT_EQ(choice.GetSelection(), 0);
    EXPECT_EQ(choice.GetLcFilterParam(false).Std(), L"");
    EXPECT_EQ(choice.GetLcFilterParam(true).Std(), L"&lcfilter=2");
}

TEST_F(TransferComboBoxTest, EmptyChoiceYieldsOnlyTheTrainParameter)
{
    EXPECT_EQ(choice.GetSelectedBit(), 0u);
    EXPECT_EQ(choice.GetLcFilterParam(false).Std(), L"");
    EXPECT_EQ(choice.GetLcFilterParam(true).Std(), L"&lcfilter=2");
}

}  // namespace
