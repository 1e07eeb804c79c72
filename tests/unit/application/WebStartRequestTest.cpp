// Protocol URLs that start a search, an agency login or the web booking mask: how they are told
// apart, which options and search kind they carry, when a kind is refused, and the lookup URL.
#include "application/WebStartRecord.h"
#include "application/WebStartRequest.h"
#include "net/Base64.h"
#include "search/Airports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/TestChildMode.h"

namespace {

using Action = CWebStartRequest::SearchAction;
using Kind = CWebStartRequest::Kind;

// The context is built by hand, with today fixed at 15 January 2027 (tm_year counts from 1900,
// tm_mon from 0), so the system clock plays no part. The default features let kind 4 start, and 7
// is the export type that the web mask test expects as its fallback.
CWebStartRequest::Context TestContext(DWORD features = 0x100)
{
    CWebStartRequest::Context context;
    context.features = features;
    context.lookupPath = L"https://own.test/lookup";
    context.sessionId = L"S1";
    context.agentParam = L"&agent=Reise";
    context.defaultExportType = 7;
    context.today.tm_year = 2027 - 1900;
    context.today.tm_mon = 0;
    context.today.tm_mday = 15;
    return context;
}

// Widening the encoded text character by character is enough here, because Base64 uses ASCII
// characters only.
CString Credentials(const char* userColonPassword)
{
    std::string encoded;
    Base64Encode(userColonPassword, encoded, false);
    return CString(std::wstring(encoded.begin(), encoded.end()));
}

// Writes the separator before each field but the first, so empty fields keep their position: "a",
// "" and "b" become "a||b". The record tests depend on this, as they compare whole records.
CString Join(const std::vector<CString>& fields)
{
    CString text;
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i == 0 ? CString() : CString(L"|")) + fields[i];
    return text;
}

TEST(WebStartRequestTest, TellsTheKindsApartByTheBeginningOfTheFirstField)
{
    const std::pair<const wchar_t*, Kind> cases[] = {
        {L"velmora://webstart_agvlogin|AG|x|2", Kind::AgencyLogin},
        {L"orvado://WEBSTART_AGVLOGIN|AG", Kind::AgencyLogin},
        {L"velmora://webstart_useuser|AG||3", Kind::SearchStart},
        {L"VelMora2://WebStart_lc2iff|AG||3", Kind::SearchStart},
        {L"orvado://webstart|AG", Kind::SearchStart},
        {L"velmora://ttwebmaske_abc", Kind::WebMaskStart},
        {L"orvado://ttwebmaske_abc", Kind::None},
        {L"x velmora://webstart|AG", Kind::None},
        {L"velmora://other|webstart", Kind::None},
    };
    for (const auto& [url, kind] : cases)
        EXPECT_EQ(CWebStartRequest::KindOf(url), kind) << CString(url).Std().size();
}

TEST(WebStartRequestTest, SearchStartWithOptionsLooksTheDestinationUpForAHotelSearch)
{
    // The password holds a colon itself, so the credentials must be split at the first one only.
    // The agency is in lower case to show that Agency() returns it in upper case while
    // SearchText() keeps it as sent.
    const CString url = L"velmora://webstart_useuser_LC2IFF|ag1|" + Credentials("anna:geh:eim") +
        L"|3|x|01082027|15082027|y|PMI+Palma|%2B1|||||||:PMI";
    const CWebStartRequest request(url, TestContext());
    ASSERT_EQ(request.GetKind(), Kind::SearchStart);
    EXPECT_EQ(request.Options(), WebStartOption::UseUser | WebStartOption::Lc2Iff | WebStartOption::Parsed);
    EXPECT_EQ(request.User(), CString(L"anna"));
    EXPECT_EQ(request.Password(), CString(L"geh:eim"));
    EXPECT_EQ(request.Agency(), CString(L"AG1"));
    EXPECT_EQ(request.GetSearchAction(), Action::Start);
    ASSERT_NE(request.GetSearchKind(), nullptr);
    EXPECT_EQ(request.GetSearchKind()->radio, 2033);
    EXPECT_FALSE(request.ForFlightBar());
    // The prefix is cut, "+" is a blank and "%2B" a plus.
    EXPECT_EQ(request.SearchText().Left(28), CString(L"webstart_useuser_LC2IFF|ag1|"));
    EXPECT_GE(request.SearchText().Find(L"|PMI Palma|+1|"), 0);

    // 1 August 2027: tm_year 127 is 1900 + 127 and tm_mon 7 is August. With tm_isdst at -1, mktime
    // works out summer time itself, so the expected values fit whatever time zone the test runs
    // in.
    std::tm hin{};
    hin.tm_year = 127;
    hin.tm_mon = 7;
    hin.tm_mday = 1;
    hin.tm_isdst = -1;
    // Copied before mktime is called on hin, because mktime writes back into its argument and
    // would replace the -1 in tm_isdst.
    std::tm rueck = hin;
    rueck.tm_mday = 15;
    CString expected;
    // "%%20" is a format escape and yields "%20", the encoded blank of "PMI Palma". For this hotel
    // search that text comes from field 8; the package search in the next test takes VA from field
    // 9.
    expected.Format(L"https://own.test/lookup?job=lc2iff&VA=PMI%%20Palma&LCODE=PMI&port=653&SID=S1&agent=Reise"
                    L"&hin=%lld&rueck=%lld",
        static_cast<long long>(std::mktime(&hin)), static_cast<long long>(std::mktime(&rueck)));
    EXPECT_EQ(request.LookupUrl(), expected);
}

TEST(WebStartRequestTest, LookupValuesAreEncodedSoAUrlCannotAddParameters)
{
    // The ninth field carries "&" and "=", and the last one a "#". Unencoded, the first two would
    // start a parameter of their own and the "#" would end the query, cutting off what follows it.
    const CString url = L"velmora://webstart_lc2iff|AG||1|FRA|PMI|x|y|z|TUI&KID=1&x=||||||||:A#B";
    const CWebStartRequest request(url, TestContext());
    ASSERT_EQ(request.GetSearchAction(), Action::Start);
    EXPECT_EQ(request.GetSearchKind()->radio, 2030);
    // Find returns a negative value when the text is absent, so this line proves that no raw
    // "&KID=" got through, and the next that its characters arrived encoded inside VA.
    EXPECT_LT(request.LookupUrl().Find(L"&KID="), 0);
    EXPECT_GE(request.LookupUrl().Find(L"&VA=TUI%26KID%3D1%26x%3D&LCODE=A%23B&port=654"), 0);
    EXPECT_GE(request.LookupUrl().Find(L"&DLC=PMI"), 0);
}

// Checks how the kind in field 3, the account's feature bits and the lc2iff option together decide
// the search action. A refused kind still reports its row, so the caller can tell a known but
// refused kind from an unknown one.
TEST(WebStartRequestTest, SearchKindsAreRefusedByTheAccountsFeatures)
{
    struct Case
    {
        const wchar_t* kindAndOptions;  // first field's options, then the kind
        DWORD features;
        Action action;
        int radio;  // 0 when no kind row applies
    };
    // The bits work in both directions: kind 4 starts only when 0x100 is set, while 0x8000 blocks
    // kind 2 and 0x20000 blocks kind 5. Kind 0 clears the options, an empty kind and 6 do nothing,
    // and 7 is unknown; none of these four has a row. With lc2iff, kinds 2 and 5 are refused even
    // when no bit blocks them.
    const Case cases[] = {
        {L"webstart|AG||0", 0, Action::ClearOptions, 0},
        {L"webstart|AG||6", 0, Action::None, 0},
        {L"webstart|AG||7", 0, Action::Unknown, 0},
        {L"webstart|AG||", 0, Action::None, 0},
        {L"webstart|AG||2", 0, Action::Start, 2032},
        {L"webstart|AG||2", 0x8000, Action::Refused, 2032},
        {L"webstart|AG||4", 0, Action::Refused, 2034},
        {L"webstart|AG||4", 0x100, Action::Start, 2034},
        {L"webstart|AG||5", 0x20000, Action::Refused, 2035},
        {L"webstart|AG||5", 0, Action::Start, 2035},
        {L"webstart_lc2iff|AG||2", 0, Action::Lc2IffRefused, 2032},
        {L"webstart_lc2iff|AG||5", 0, Action::Lc2IffRefused, 2035},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const CWebStartRequest request(CString(L"velmora://") + c.kindAndOptions, TestContext(c.features));
        EXPECT_EQ(request.GetSearchAction(), c.action);
        EXPECT_EQ(request.GetSearchKind() != nullptr ? request.GetSearchKind()->radio : 0, c.radio);
        // Holds for the started rows too, because none of them asks for lc2iff; the rows that do
        // are refused and get no URL either.
        EXPECT_TRUE(request.LookupUrl().IsEmpty());
    }
}

TEST(WebStartRequestTest, OptionWordOfTheFixedFormsAndOfTheWords)
{
    // 0x400 is part of each value, even in the last row, where "useuserx" is not taken for
    // "useuser" because words must match whole. The third and fourth rows differ only in the kind:
    // 3 adds 0x8 and 2 does not. The fifth row shows that words count in mixed case.
    const std::pair<const wchar_t*, DWORD> cases[] = {
        {L"velmora://webstart_infobox_ignoreto_useuser|AG||0", 0x106 | 0x400},
        {L"velmora://webstart__useuser|AG||0", 0x102 | 0x400},
        {L"velmora://webstart_ignoreto_useuser|AG||3", 0x2 | 0x8 | 0x110 | 0x400},
        {L"velmora://webstart_ignoreto_useuser|AG||2", 0x2 | 0x110 | 0x400},
        {L"velmora://webstart_showreview_InfoBox_ignoreto|AG||0", 0x220 | 0x4 | 0x10 | 0x400},
        {L"velmora://webstart_useuserx|AG||0", 0x400},
    };
    for (const auto& [url, options] : cases)
        EXPECT_EQ(CWebStartRequest(url, TestContext()).Options(), options) << CString(url).GetLength();
}

TEST(WebStartRequestTest, SecondSchemeKeepsOneSlashOfItsPrefix)
{
    const CWebStartRequest request(L"VELMORA2://webstart|AG||0/", TestContext());
    EXPECT_EQ(request.SearchText(), CString(L"/webstart|AG||0"));
    EXPECT_EQ(CWebStartRequest(L"orvado://webstart|AG||0", TestContext()).SearchText(), CString(L"webstart|AG||0"));
}

TEST(WebStartRequestTest, WebMaskStartNamesItsExportType)
{
    // The text starts after "ttwebmaske_" and loses its closing slash. A target of 0 counts like a
    // missing one, and both fall back to the context's default export type, 7.
    const CWebStartRequest target(L"velmora://ttwebmaske_offerId=1&offerTarget=100/", TestContext());
    EXPECT_EQ(target.GetKind(), Kind::WebMaskStart);
    EXPECT_EQ(target.WebMaskText(), CString(L"offerId=1&offerTarget=100"));
    EXPECT_EQ(target.ExportType(), 100) << "offerTarget is found after the first '_' too";
    EXPECT_EQ(CWebStartRequest(L"velmora://ttwebmaske_a=1&offerTarget=0", TestContext()).ExportType(), 7);
    EXPECT_EQ(CWebStartRequest(L"velmora://ttwebmaske_a=1", TestContext()).ExportType(), 7);
}

class WebStartRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entries are separated by "|", with the code first. A fatal failure in SetUp keeps the
        // test body from running, so no test works with a half-read list.
        ASSERT_TRUE(m_airports.Parse(L"FRA;Frankfurt;de|HAM;Hamburg;de|MUC;München;de|PMI;Palma;de"));
    }

    // A record of `count` fields with `values` at their positions.
    static std::vector<CString> Fields(int count, std::initializer_list<std::pair<int, const wchar_t*>> values)
    {
        // Starts with count empty fields and sets the first two, so count must be at least 2 and
        // each index below count; nothing checks this. The given values are written last and may
        // replace the defaults.
        std::vector<CString> fields(count);
        fields[0] = L"velmora://webstart__useuser";
        fields[1] = L"AG";
        for (const auto& [index, value] : values)
            fields[index] = value;
        return fields;
    }

    CAirports m_airports;
};

TEST_F(WebStartRecordTest, OtherKindsAndCompleteRecordsWithoutAirportsStayAsTheyAre)
{
    // Kind 4 keeps "FRA x" as it stands, although the charter test below reduces such a field to
    // its code for kind 2: the rewriting depends on the kind.
    const CString other = Join(Fields(10, {{3, L"4"}, {4, L"FRA x"}}));
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(other, &m_airports), other);
    // Nineteen fields make a complete hotel record. The next test passes eighteen and gets one
    // inserted.
    const CString hotel = Join(Fields(19, {{3, L"3"}, {16, L"Palma"}}));
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(hotel, &m_airports), hotel);
}

TEST_F(WebStartRecordTest, InsertsTheFieldThatAHotelRecordLeavesOut)
{
    // Field 6 (the return date) is missing: the stay in field 5 is followed by an empty field.
    const std::vector<CString> shortRecord = Fields(18, {{3, L"3"}, {5, L"14"}, {6, L"abc"}});
    std::vector<CString> expected = shortRecord;
    // The fields "14", "abc" become "14", "", "abc": whatever followed the stay moves up one
    // place, and the record grows from 18 to the full 19 fields.
    expected.insert(expected.begin() + 6, CString());
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(Join(shortRecord), &m_airports), Join(expected));
}

TEST_F(WebStartRecordTest, PackageForOneDestinationBecomesAHotelSearch)
{
    const CString record = Join(Fields(20, {{3, L"1"}, {4, L"PMI"}, {17, L":PMI"}}));
    CString expected = record;
    // Changing the kind alone would not do: a hotel record has no departure field, so PMI goes as
    // well. The record shrinks from 20 to 19 fields and ":PMI" moves from field 17 to 16, where a
    // hotel search expects its code.
    expected.Replace(L"|1|PMI||", L"|3||");
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(record, &m_airports), expected);
}

TEST_F(WebStartRecordTest, DepartureFieldsKeepTheirAirportCodes)
{
    // Charter: field 5 holds a name around its code; field 4 two codes, of which one is kept
    // because field 5 is not empty.
    const CString withF = Join(Fields(16, {{3, L"2"}, {4, L"MUC,HAM"}, {5, L"abFRA Frankfurt"}, {7, L"7"}}));
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(withF, &m_airports),
        Join(Fields(16, {{3, L"2"}, {4, L"MUC"}, {5, L"FRA"}, {7, L"7"}})));
    // Without field 5 both codes are kept, the second taking field 5's place.
    const CString withoutF = Join(Fields(16, {{3, L"2"}, {4, L"MUC HAM"}, {7, L"7"}}));
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(withoutF, &m_airports),
        Join(Fields(16, {{3, L"2"}, {4, L"MUC"}, {5, L"HAM"}, {7, L"7"}})));
    // Without a list of airports nothing is taken for a code.
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(withoutF, nullptr), withoutF);
}

// Hand-overs whose search record holds a NUL, as another local process may send them: the
// record is read to its end, NUL included, and never counted as "changed" for ever.
const std::wstring kNulHandOvers[] = {
    std::wstring(L"velmora://webstart_ignoreto_useuser|0|0|3|0|1") + L'\0',
    std::wstring(L"velmora://webstart_infobox_ignoreto_useuser|AG||3|x|14") + L'\0' + L"|",
    std::wstring(L"velmora://webstart__useuser|AG||1|5") + L'\0' + L"|:PMI" + L'\0' + L"|7",
    std::wstring(L"velmora://webstart_ignoreto_useuser|AG||2|") + L'\0' + L"|3|",
};

}  // namespace

// Runs in the child process. The results are dropped on purpose: what counts is that each
// constructor returns, so that the child gets as far as its exit code 0.
VEL_TEST_CHILD_MODE(WebStartWithNul)
{
    for (const std::wstring& url : kNulHandOvers)
        static_cast<void>(CWebStartRequest(CString(url), TestContext()));
    return 0;
}

namespace {

TEST(WebStartRequestTest, HandOverWithANulInItsRecordEndsInTime)
{
    // In a child, so that a loop that does not end fails this test instead of hanging the run.
    vel::test::ChildProcess child = vel::test::StartChildMode("WebStartWithNul");
    // Fatal on purpose. The call below reads a similar record in this process, so if the child did
    // not finish, going on could hang the whole run.
    ASSERT_EQ(child.Wait(std::chrono::seconds(30)), 0) << "reading the hand-over did not end";

    // "1\0" is no number: nothing is inserted in front of the field after it.
    const CString record(std::wstring(L"0|0|0|3|0|1") + L'\0');
    EXPECT_EQ(CWebStartRecord::NormaliseWebStartRecord(record, nullptr).Std(), record.Std());
}

}  // namespace
