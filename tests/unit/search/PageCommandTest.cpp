// The text side of the commands web pages send the search bar: fields, numbers, and what each
// command puts into the form or into a server request, with malformed commands.
#include "common/SecretMasking.h"
#include "search/PageCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace PageCommandIds;

TEST(PageCommandFields, MissingFieldsAreEmptyAndExtraSeparatorsKeepLaterFields)
{
    const struct
    {
        const wchar_t* text;
        int index;
        const wchar_t* field;
    } cases[] = {
        {L"KLVM_FLYTAB", 0, L"KLVM_FLYTAB"},
        {L"KLVM_FLYTAB", 1, L""},
        {L"KLVM_FLYTAB", -1, L""},
        {L"KLVM_NEWOFFERCOUNT#", 1, L""},
        {L"KLVM_NEWOFFERCOUNT#3", 1, L"3"},
        {L"A#1##3", 2, L""},
        {L"A#1##3", 3, L"3"},
        {L"A#1##3", 4, L""},
        {L"A#1#2#3#4#5#6#7#8#9", 9, L"9"},
        {L"#x", 0, L""},
        {L"", 0, L""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CPageCommand(test.text).Field(test.index), CString(test.field)) << test.text << " " << test.index;
    // SubField splits a single field further, with the separator given by the caller and the same
    // handling of empty parts.
    EXPECT_EQ(CPageCommand::SubField(L"a~b~~d", 3, L'~'), CString(L"d"));
    EXPECT_EQ(CPageCommand::SubField(L"800:600", 1, L':'), CString(L"600"));
}

TEST(PageCommandFields, NumbersAreWholeDecimalIntegers)
{
    const struct
    {
        const wchar_t* text;
        // The optional keeps a real 0 apart from text that is no number. The whole text has to be
        // a number: a leading blank or trailing letter refuses it, and 99999999999 is refused for
        // not fitting an int rather than being wrapped.
        std::optional<int> value;
    } cases[] = {{L"654", 654}, {L"-1", -1}, {L"+5", 5}, {L"0", 0}, {L"", std::nullopt}, {L"-", std::nullopt},
        {L"12a", std::nullopt}, {L" 12", std::nullopt}, {L"x", std::nullopt}, {L"99999999999", std::nullopt}};
    for (const auto& test : cases)
        EXPECT_EQ(CPageCommand::ReadNumber(test.text), test.value) << test.text;
}

// The log line as the application log writes it (through its redactor).
TEST(PageCommandLog, SessionIdsNeverReachTheLogLine)
{
    // Values are found here by parameter names ending in SID. Each is masked up to the next "&" or
    // "#", so the trailing "#x" survives.
    const CPageCommand command(L"KLM_KLWEBMASK#&SID=0123456789abcdef&VRSID=feed#x");
    EXPECT_EQ(
        MaskSecretsForLog(command.LogLine()), CString(L"Return aus HTMLView: 'KLM_KLWEBMASK#&SID=***&VRSID=***#x'"));
    // The session's own id anywhere in the text, and a page's error line.
    RememberSessionIdForLog(L"a1b2c3d4e5f6");
    // This parameter's name does not end in SID, so the id is recognised only because it was
    // remembered before.
    EXPECT_EQ(MaskSecretsForLog(CPageCommand(L"KLVM_START_TO_SC#&session=a1b2c3d4e5f6&x=1").LogLine()),
        CString(L"Return aus HTMLView: 'KLVM_START_TO_SC#&session=***&x=1'"));
    // The id stands alone in a field without a name, and the fields around it have to stay
    // readable.
    EXPECT_EQ(
        MaskSecretsForLog(L"KLVM_VOLLTEXTSUCHE#a1b2c3d4e5f6#####777"), CString(L"KLVM_VOLLTEXTSUCHE#***#####777"));
    // If -1 were masked like an id, ordinary numbers in log lines would disappear.
    RememberSessionIdForLog(L"-1");
    EXPECT_EQ(MaskSecretsForLog(L"-1#-1"), CString(L"-1#-1")) << "the ended session's id is no secret";
}

TEST(PageCommandMap, PlaceListLosesOneTrailingSemicolonAndEmptyListsSetNothing)
{
    // Only one semicolon goes, so "A;B;;" keeps its second last one. A list that is empty after
    // the cut, as with ";", gives no value, which tells the caller to leave the setting alone.
    EXPECT_EQ(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE#A;B;")), std::optional<CString>(L"A;B"));
    EXPECT_EQ(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE#A;B;;")), std::optional<CString>(L"A;B;"));
    EXPECT_EQ(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE#A")), std::optional<CString>(L"A"));
    EXPECT_FALSE(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE#")));
    EXPECT_FALSE(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE#;")));
    EXPECT_FALSE(MapPlaceList(CPageCommand(L"KLVM_MAP_IFFORTE")));
}

TEST(PageCommandBookingPage, PageSizeNeedsTwoNumbers)
{
    const CPageCommand command(L"KLVM_QUERVERGLEICH#K1#D1#x#x#800:600");
    // Counting from the command name as 0, the size is field 5, with width and height separated by
    // a colon.
    const std::optional<SPageSize> size = ReadPageSize(command.Field(5));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 800);
    EXPECT_EQ(size->height, 600);
    // One missing or non-numeric side refuses the pair, so a caller never gets half a size.
    for (const wchar_t* bad : {L"", L"800", L"800:", L":600", L"a:b", L"800x600"})
        EXPECT_FALSE(ReadPageSize(bad)) << bad;
}

TEST(PageCommandReload, ServiceCenterCountFollowsItsMark)
{
    EXPECT_EQ(ReadServiceCenterCount(L"SC-Count:5"), std::optional<int>(5));
    // Zero is a valid count and must stay distinct from the missing count in the cases below.
    EXPECT_EQ(ReadServiceCenterCount(L"SC-Count:0"), std::optional<int>(0));
    EXPECT_FALSE(ReadServiceCenterCount(L"5"));
    EXPECT_FALSE(ReadServiceCenterCount(L"SC-Count:"));
    EXPECT_FALSE(ReadServiceCenterCount(L"SC-Count:five"));
}

TEST(PageCommandFullText, TravelTypeAndHotelFieldsAsThePageGivesThem)
{
    // Field 5 is the travel type and field 6 an optional number. With 654 that number replaces the
    // hotel code, so H12 gives way to "IFF:4711" and no hotel radio is chosen; with 655 the code
    // F77 stays despite it. Without a code the name is used, with the sequence %255C%2527 taken
    // out. Operators are handed over for 653 but not for 0, although both lead to RadioHotelOnly.
    const struct
    {
        const wchar_t* text;
        int radio;
        const wchar_t* hotel;
        int hotelRadio;
        const wchar_t* operators;  // null: the field stays
    } cases[] = {
        {L"KLVM_VOLLTEXTSUCHE#OP#H12#Name%255C%2527s#x#653#", RadioHotelOnly, L"H12", HotelCodeRadio, L"OP"},
        {L"KLVM_VOLLTEXTSUCHE#OP#H12#Name#x#654#4711", RadioPackage, L"IFF:4711", 0, nullptr},
        {L"KLVM_VOLLTEXTSUCHE#OP##Name%255C%2527s Inn#x#0", RadioHotelOnly, L"Names Inn", HotelNameRadio, nullptr},
        {L"KLVM_VOLLTEXTSUCHE#OP#F77#Villa#x#655#4711", RadioHolidayHomes, L"F77", HotelCodeRadio, nullptr},
        {L"KLVM_VOLLTEXTSUCHE#####654", RadioPackage, L"", HotelNameRadio, nullptr},
    };
    for (const auto& test : cases) {
        const std::optional<SFullTextSearch> search = FullTextSearchOf(CPageCommand(test.text));
        ASSERT_TRUE(search) << test.text;
        EXPECT_EQ(search->travelRadio, test.radio) << test.text;
        EXPECT_EQ(search->hotelField, CString(test.hotel)) << test.text;
        EXPECT_EQ(search->hotelRadio, test.hotelRadio) << test.text;
        EXPECT_EQ(search->operators.has_value(), test.operators != nullptr) << test.text;
        // The line above does not stop the test on a mismatch, so the optional is tested again
        // before it is read.
        if (test.operators != nullptr && search->operators) {
            EXPECT_EQ(*search->operators, CString(test.operators)) << test.text;
        }
    }
}

TEST(PageCommandFullText, UnknownOrMissingTravelTypeIsRefused)
{
    // 652 is a proper number but no travel type for this command, though the special offer below
    // maps it to a radio. "654x" shows that a valid start is not enough.
    for (const wchar_t* text : {L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#652", L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#abc",
             L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#", L"KLVM_VOLLTEXTSUCHE", L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#654x"})
        EXPECT_FALSE(FullTextSearchOf(CPageCommand(text))) << text;
}

TEST(PageCommandSpecialOffer, FieldsGoToTheFormAndUnknownTravelTypesCheckNoRadio)
{
    // After operators and travel type come the five form fields in order, then the tab label as
    // field 8. The type 666 selects RadioOneWay.
    const SSpecialOffer offer =
        SpecialOfferOf(CPageCommand(L"KLVM_NEWSVIEW_SPEZANGEBOT#TUI#666#PMI#01.06.27#15.06.27#7#Sol#Kunde 3"));
    EXPECT_EQ(offer.tabLabel, CString(L"Kunde 3"));
    EXPECT_EQ(offer.operators, CString(L"TUI"));
    EXPECT_EQ(offer.travelRadio, RadioOneWay);
    // The dates go in as the agent types them (the search completes bare digits only).
    const wchar_t* expected[] = {L"PMI", L"010627", L"150627", L"7", L"Sol"};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(offer.fields[index], CString(expected[index])) << kSpecialOfferFieldIds[index];

    const struct
    {
        const wchar_t* travelType;
        int radio;
    } radios[] = {{L"652", RadioCharter}, {L"653", RadioHotelOnly}, {L"654", RadioPackage}, {L"655", RadioHolidayHomes},
        {L"777", 0}, {L"x", 0}, {L"", 0}};
    // These commands end after the travel type, so they also show that missing fields come out
    // empty. Unlike the full text search, an unknown type does not refuse the command; it gives
    // radio 0.
    for (const auto& test : radios) {
        const CString text = CString(L"KLVM_NEWSVIEW_SPEZANGEBOT#A#") + test.travelType;
        const SSpecialOffer short_ = SpecialOfferOf(CPageCommand(text));
        EXPECT_EQ(short_.travelRadio, test.radio) << test.travelType;
        EXPECT_TRUE(short_.tabLabel.IsEmpty());
        EXPECT_TRUE(short_.fields[4].IsEmpty());
    }
}

TEST(PageCommandExport, ParameterTextAndMalformedNumbers)
{
    const struct
    {
        const wchar_t* text;
        bool accepted;
        int exportType;
        int travelCode;
        const wchar_t* params;
    } cases[] = {
        {L"KLVM_DMCENTER_EXPORT#3#B1#XYZ###654", true, 3, 654, L"&port=654&Buchungs_ID=B1&veranstalter=XYZ"},
        {L"KLVM_DMCENTER_EXPORT#100#B1#XYZ#25;25;#4711#653", true, 100, 653,
            L"&port=653&Buchungs_ID=B1&veranstalter=XYZ&IFF=4711&personen=25;25;"},
        {L"KLVM_DMCENTER_EXPORT#3#B1#XYZ", true, 3, 0, L"&port=&Buchungs_ID=B1&veranstalter=XYZ"},
        {L"KLVM_DMCENTER_EXPORT#x#B1#XYZ###654", false, 0, 0, L""},
        {L"KLVM_DMCENTER_EXPORT##B1#XYZ###654", false, 0, 0, L""},
        {L"KLVM_DMCENTER_EXPORT#3#B1#XYZ###654&KID=1", false, 0, 0, L""},
    };
    for (const auto& test : cases) {
        const std::optional<SExportRequest> request = ExportRequestOf(CPageCommand(test.text));
        ASSERT_EQ(request.has_value(), test.accepted) << test.text;
        // Refused commands have no request to read, so the remaining columns of their rows are not
        // compared.
        if (!request)
            continue;
        EXPECT_EQ(request->exportType, test.exportType) << test.text;
        EXPECT_EQ(request->travelCode, test.travelCode) << test.text;
        EXPECT_EQ(request->params, CString(test.params)) << test.text;
    }
}

TEST(PageCommandCarRental, ItemsAreUpperCasedWhereAskedAndEveryItemIsEscaped)
{
    // The nine items are separated by "~" and the export type follows as its own field. The first
    // two are upper-cased, and the fifth, here "-", does not appear in the path.
    const CPageCommand command(
        L"KLVM_MIETWAGEN_BUCHEN#sunny~cx1~VW Golf & Co~199,00~-~LH 123~10:30~1780000000~1780600000#4");
    const std::optional<SCarRentalRequest> request =
        CarRentalRequestOf(command, L"/mw/export.php", L"5.5.9.1937", L"S1", L"BOSYS");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->exportType, 4);
    // Blanks turn into "+" and "&" into "%26", so a car's name cannot break the query apart; comma
    // and colon stay as they are.
    EXPECT_EQ(request->path,
        CString(L"/mw/export.php?velmora=1&VRTyp=VR&VERSION=5.5.9.1937&SID=S1&va=SUNNY&lcode=CX1"
                L"&car_desc=VW+Golf+%26+Co&price=199,00&flight_no=LH+123&arrival_time=10:30"
                L"&start_ts=1780000000&end_ts=1780600000&exportsource=MW&crs=BOSYS"));

    // The first two items and a numeric export type are required. The first case has an empty
    // second item, the second has none at all.
    for (const wchar_t* bad :
        {L"KLVM_MIETWAGEN_BUCHEN#sunny~~VW#4", L"KLVM_MIETWAGEN_BUCHEN#sunny#4", L"KLVM_MIETWAGEN_BUCHEN#sunny~cx1~VW#",
            L"KLVM_MIETWAGEN_BUCHEN#sunny~cx1~VW#four", L"KLVM_MIETWAGEN_BUCHEN"})
        EXPECT_FALSE(CarRentalRequestOf(CPageCommand(bad), L"/p", L"v", L"S", L"N")) << bad;
}

TEST(PageCommandSchoolHolidays, DateFieldStateAndTheEscapedJob)
{
    const struct
    {
        const wchar_t* text;
        int field;
        const wchar_t* date;
        const wchar_t* state;
    } cases[] = {
        {L"KLVM_X#1#01.07.27#NW", DateHin, L"01.07.27", L"NW"},
        {L"KLVM_X#2#14.08.27#BY", DateRue, L"14.08.27", L"BY"},
        {L"KLVM_X#x", DateRue, L"", L""},
        {L"KLVM_X", DateRue, L"", L""},
    };
    for (const auto& test : cases) {
        const SSchoolHolidayChoice choice = SchoolHolidayChoiceOf(CPageCommand(test.text));
        EXPECT_EQ(choice.dateField, test.field) << test.text;
        EXPECT_EQ(choice.date, CString(test.date)) << test.text;
        EXPECT_EQ(choice.state, CString(test.state)) << test.text;
    }
    // The state's "&" and "=" are encoded, so the whole text stays the value of SIDvalue.
    // Unencoded, it would bring in a second SIDkey beside the fixed one at the end.
    EXPECT_EQ(SchoolHolidayJobPath(L"/api/jobs.php", L"S1", L"NW&SIDkey=x"),
        CString(L"/api/jobs.php?job=set_sessionvalue&SID=S1&SIDvalue=NW%26SIDkey%3Dx&SIDkey=SID_bl_ferien"));
}

}  // namespace
