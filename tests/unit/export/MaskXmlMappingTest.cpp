// The mask's XML mapping on the real mask layout: what a send writes, what an answer fills.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "common/AppStrings.h"
#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/CarRentalBooking.h"
#include "export/MaskLayout.h"
#include "export/MaskXmlWriter.h"

namespace {

// Each test gets a freshly built mask, fills it either through typed field text or through Read,
// and then compares what Written returns or what the fields hold. Filling goes by name for the
// single fields and by row and position for the repeated rows. The join tests further down derive
// from this fixture and put a car's service rows into a mask that already holds a package. The
// grid is constructed before the constructor body runs, so BuildMask always finds it ready.
class MaskXmlMapping : public ::testing::Test
{
protected:
    MaskXmlMapping() { CMaskLayout::BuildMask(grid); }

    // A new writer for every call keeps results apart, so a test may call this again after
    // changing a field and sees only the current state.
    std::wstring Written() const
    {
        CMaskXmlWriter out;
        grid.WriteInputXml(out, 0);
        return out.Text();
    }

    // The fragment becomes the content of the MERLIN element, so it must be well-formed and
    // escaped. A readMask of 0 puts no limit on the fields filled; emptyMissing decides whether
    // fields absent from the answer are cleared.
    void Read(const std::wstring& merlin, int readMask = 0, bool emptyMissing = true)
    {
        const CMaskAnswer answer(CString(L"<?xml version='1.0' encoding='ISO-8859-1'?><MerlinxResponse><MERLIN>" +
            merlin + L"</MERLIN></MerlinxResponse>"));
        // A failed ASSERT leaves only this helper, not the calling test, whose later expectations
        // then run against an unfilled mask.
        ASSERT_TRUE(answer.IsDocument()) << answer.Error();
        grid.ReadXml(answer, readMask, emptyMissing);
    }

    // The input field at a position of a row (positions count every field of the row).
    CKLField& At(int row, int position) { return *grid.Row(row).fields.at(static_cast<std::size_t>(position)); }

    CGridKLModel grid{CMaskLayout::kMaskRows, 0, 0};
};

// First service row. The join tests show five of them, rows 8 to 12: with four taken, one more row
// fits and the next is counted as left over.
constexpr int kServiceRow = 8;
constexpr int kServiceName = 4;  // label, icon, Mark, Request, Service
constexpr int kAccomodation = 5;
constexpr int kContinuation = 6;

// Empty fields are left out of a send, except AgencyTourOperator, which is written even without a
// value.
TEST_F(MaskXmlMapping, FreshMaskWritesOnlyTheFieldSentEvenWhenEmpty)
{
    grid.SetFieldText(L"Action", L"BA");
    EXPECT_EQ(Written(), L"<Action>BA</Action>\r\n<AgencyTourOperator></AgencyTourOperator>\r\n");
}

TEST_F(MaskXmlMapping, BlockTagsEncloseOnlyWrittenFields)
{
    // The first service row stays empty and yields no Row element. Since an answer fills rows by
    // occurrence, the position in the mask is not part of what is sent.
    At(kServiceRow + 1, kServiceName).SetText(L"HAM123");
    EXPECT_EQ(Written(),
        L"<AgencyTourOperator></AgencyTourOperator>\r\n<ServicesBlock>\r\n<Data>\r\n<Row>\r\n"
        L"<Service>HAM123</Service>\r\n</Row>\r\n</Data>\r\n</ServicesBlock>\r\n");
}

// Two mask fields share one XML element, the first taking five characters. "AB" is therefore
// padded with three blanks before "X", and "ABCDEFG" is split into "ABCDE" and "FG". Without the
// padding the continuation would come back in the wrong field.
TEST_F(MaskXmlMapping, ContinuationIsPaddedOntoItsFieldBothWays)
{
    At(kServiceRow, kAccomodation).SetText(L"AB");
    At(kServiceRow, kContinuation).SetText(L"X");
    EXPECT_NE(Written().find(L"<Accomodation>AB   X</Accomodation>\r\n"), std::wstring::npos);

    Read(L"<ServicesBlock><Data><Row><Accomodation>ABCDEFG</Accomodation></Row></Data></ServicesBlock>");
    EXPECT_EQ(At(kServiceRow, kAccomodation).GetText(), L"ABCDE");
    EXPECT_EQ(At(kServiceRow, kContinuation).GetText(), L"FG");
}

TEST_F(MaskXmlMapping, ReadOnlyValuesStayHomeAndPagingCodeSitsAfterTheHeader)
{
    grid.SetFieldText(L"CurrencyCode", L"EUR");
    grid.SetFieldText(L"MessageCode", L"350");
    grid.SetFieldText(L"MultiFunctionLine", L"M");
    grid.SetParam(CGridKLModel::kPagingParam, L"+");
    // CurrencyCode and MessageCode hold text but are missing here. The paging parameter is no
    // field of its own; it appears between the header and MultiFunctionLine, and an empty value
    // removes the whole element.
    EXPECT_EQ(Written(),
        L"<AgencyTourOperator></AgencyTourOperator>\r\n<BlaetterCode>+</BlaetterCode>\r\n"
        L"<MultiFunctionLine>M</MultiFunctionLine>\r\n");
    grid.SetParam(CGridKLModel::kPagingParam, L"");
    EXPECT_EQ(Written().find(L"BlaetterCode"), std::wstring::npos);
}

TEST_F(MaskXmlMapping, TypedMarkupIsEscaped)
{
    At(22, 2).SetText(L"M\u00dcLLER & S\u00d6HNE <X>");
    // Only the markup characters become entities; the umlauts go out as they are.
    EXPECT_NE(Written().find(L"<Name>M\u00dcLLER &amp; S\u00d6HNE &lt;X&gt;</Name>\r\n"), std::wstring::npos);
}

TEST_F(MaskXmlMapping, ReadMaskLimitsTheAnswerToItsGroup)
{
    grid.SetFieldText(L"TourOperator", L"OLD");
    grid.SetFieldText(L"Remark", L"KEEP");
    Read(L"<ProcessNo>4711</ProcessNo><Remark>NEW</Remark>", CGridKLModel::kReadHeader, true);
    // TourOperator belongs to the header group and is absent from the answer, so it is emptied.
    // Remark lies outside the group and keeps its text although the answer carries a new one.
    EXPECT_EQ(grid.GetFieldText(L"TourOperator"), L"");
    EXPECT_EQ(grid.GetFieldText(L"ProcessNo"), L"4711");
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"KEEP");

    grid.SetFieldText(L"TourOperator", L"OLD");
    // With emptyMissing off, a partial answer overwrites just what it names.
    Read(L"<ProcessNo>1</ProcessNo>", 0, false);
    EXPECT_EQ(grid.GetFieldText(L"TourOperator"), L"OLD");
}

TEST_F(MaskXmlMapping, RowsFillByOccurrenceAndMissingBlocksEmpty)
{
    // Stale text in a service row and a person row that the answer does not reach, to show that
    // both are cleared rather than left from an earlier booking.
    At(kServiceRow + 3, kServiceName).SetText(L"STALE");
    At(22, 2).SetText(L"STALE");
    Read(L"<ServicesBlock><Data><Row><Service>FIRST</Service></Row><Row><Service>SECOND</Service>"
         L"<DateOfDeparture>010727</DateOfDeparture></Row></Data></ServicesBlock>"
         L"<Information><InfoBlock>LINE 1  </InfoBlock><InfoBlock>LINE 2</InfoBlock></Information>"
         L"<Customer><LastName>M&amp;M</LastName></Customer>");
    EXPECT_EQ(At(kServiceRow, kServiceName).GetText(), L"FIRST");
    EXPECT_EQ(At(kServiceRow + 1, kServiceName).GetText(), L"SECOND");
    EXPECT_EQ(grid.Row(kServiceRow + 1).fields.at(9)->GetText(), L"010727");
    EXPECT_EQ(At(kServiceRow + 3, kServiceName).GetText(), L"");
    EXPECT_EQ(At(22, 2).GetText(), L"") << "the answer has no person block";
    // Repeated InfoBlock elements are joined into one field with CR LF, each without its trailing
    // blanks.
    EXPECT_EQ(grid.GetFieldText(L"InfoBlock"), L"LINE 1\r\nLINE 2");
    EXPECT_EQ(grid.GetFieldText(L"LastName"), L"M&M");
}

TEST_F(MaskXmlMapping, CustomerNumberAndEmailAreSingleFieldsOfTheirLength)
{
    // The first KDNR counts and is cut to the field's six characters; the second neither
    // overwrites nor extends it.
    Read(L"<Customer><KDNR>1234567</KDNR><KDNR>999</KDNR><EMail>a@b.example</EMail></Customer>");
    EXPECT_EQ(grid.GetFieldText(L"KDNR"), L"123456");
    EXPECT_EQ(grid.GetFieldText(L"EMail"), L"a@b.example");
}

TEST_F(MaskXmlMapping, ValidateNamesTheEmptyMandatoryField)
{
    // The mandatory fields are reported one at a time, in the order Action, then TourOperator; a
    // null pointer means that none is empty. Unknown names are no error: setting returns false,
    // reading gives an empty text.
    const SGridLookup* missing = grid.FirstEmptyMandatory();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, L"Action");
    grid.SetFieldText(L"Action", L"BA");
    ASSERT_NE(grid.FirstEmptyMandatory(), nullptr);
    EXPECT_EQ(grid.FirstEmptyMandatory()->name, L"TourOperator");
    grid.SetFieldText(L"TourOperator", L"TUI");
    EXPECT_EQ(grid.FirstEmptyMandatory(), nullptr);
    EXPECT_FALSE(grid.SetFieldText(L"NoSuchField", L"x"));
    EXPECT_EQ(grid.GetFieldText(L"NoSuchField"), L"");
}

// What the missing-field text names: the label the agent reads above each header field, in
// the agent's language; a field without one keeps its XML name.
TEST_F(MaskXmlMapping, FieldLabelIsTheHeaderLabelAboveTheField)
{
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Action", L"Aktion"},
        {L"TourOperator", L"Veranstalter"},
        {L"MessageCode", L"Returncode"},
        {L"ProcessNo2", L"ProcessNo2"},
        {L"Remark", L"Remark"},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(CMaskLayout::FieldLabel(name), label) << name;
    SetAppLanguage(AppLanguage::English);
    EXPECT_NE(CMaskLayout::FieldLabel(L"Action"), L"Aktion");
    // The language is set outside the fixture and outlives this test, so it is put back to German.
    // The expectations above do not end the test on failure, so this line is still reached.
    SetAppLanguage(AppLanguage::German);
}

// A handed-over tour-operator code of five characters arrives whole.
TEST_F(MaskXmlMapping, FiveCharacterTourOperatorArrivesWhole)
{
    Read(L"<TourOperator>AABT5</TourOperator><TravelType>PAUS</TravelType>");
    EXPECT_EQ(grid.GetFieldText(L"TourOperator"), L"AABT5");
    EXPECT_EQ(grid.GetFieldText(L"TravelType"), L"PAUS");
}

}  // namespace

// The rental car handed to a mask that holds a package: its rows go into the free service rows,
// the package, the header and the travellers stay.
class MaskJoin : public MaskXmlMapping
{
protected:
    // The document the rental dialog hands over.
    static CMaskAnswer CarHandOver()
    {
        // Noon on 1 July 2027: tm counts months from 0 and years from 1900. The rows later show
        // this day as "010727". With tm_isdst at -1 the library works out daylight saving time
        // itself.
        std::tm start{};
        start.tm_mday = 1;
        start.tm_mon = 6;
        start.tm_year = 127;
        start.tm_hour = 12;
        start.tm_isdst = -1;
        return CMaskAnswer(CCarRentalBooking::BookingXml(L"2", L"PMI", L"EDMR", start, 7));
    }

    // Fills the header, the given number of service rows from the first one on, and one traveller.
    // More than five rows would run past the service block.
    void Package(int rows)
    {
        grid.SetFieldText(L"TourOperator", L"AABT5");
        grid.SetFieldText(L"Action", L"BA");
        for (int i = 0; i < rows; ++i) {
            At(kServiceRow + i, kServiceName - 1).SetText(L"H");
            At(kServiceRow + i, kServiceName).SetText(CString((L"PMI" + std::to_wstring(i)).c_str()));
        }
        At(22, 2).SetText(L"MEIER");
    }
};

TEST_F(MaskJoin, TheCarGoesIntoTheFreeRowsAndThePackageStays)
{
    Package(2);
    // Starts at -1 so that the expected 0 proves the call has set it.
    int left = -1;
    EXPECT_EQ(grid.JoinServiceRows(CarHandOver(), &left), 2);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(grid.GetFieldText(L"TourOperator"), L"AABT5");
    EXPECT_EQ(At(kServiceRow, kServiceName).GetText(), L"PMI0");
    EXPECT_EQ(At(kServiceRow + 1, kServiceName).GetText(), L"PMI1");
    EXPECT_EQ(At(kServiceRow + 2, kServiceName - 1).GetText(), L"MW");
    EXPECT_EQ(At(kServiceRow + 2, kServiceName).GetText(), L"PMIEDMR");
    EXPECT_EQ(At(kServiceRow + 2, kAccomodation).GetText(), L"1000");
    EXPECT_EQ(grid.Row(kServiceRow + 2).fields.at(9)->GetText(), L"010727");
    EXPECT_EQ(At(kServiceRow + 3, kServiceName).GetText(), L"APT XX000");
    EXPECT_EQ(At(22, 2).GetText(), L"MEIER") << "the travellers stay";

    // The same car again adds nothing.
    EXPECT_EQ(grid.JoinServiceRows(CarHandOver(), &left), 0);
    EXPECT_EQ(At(kServiceRow + 4, kServiceName).GetText(), L"");
}

TEST_F(MaskJoin, AFullMaskKeepsItsRowsAndCountsWhatFoundNoRoom)
{
    Package(4);
    int left = 0;
    // The hand-over brings two rows and one is free: the car itself is placed, the second row is
    // only counted, and no package row gives way.
    EXPECT_EQ(grid.JoinServiceRows(CarHandOver(), &left), 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(At(kServiceRow + 3, kServiceName).GetText(), L"PMI3");
    EXPECT_EQ(At(kServiceRow + 4, kServiceName).GetText(), L"PMIEDMR");
}

TEST_F(MaskJoin, AnEmptyMaskHasNoPackageToJoin)
{
    // No value means that there was nothing to join, which differs from 0, the result when the car
    // is already in the mask.
    EXPECT_FALSE(grid.JoinServiceRows(CarHandOver()).has_value());
    EXPECT_EQ(At(kServiceRow, kServiceName).GetText(), L"") << "nothing changed";
}
