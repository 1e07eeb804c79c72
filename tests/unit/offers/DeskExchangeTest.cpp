// The desk exchange's requests and answers: the package list, and one package mapped onto the
// search form, field by field; a package with a value that does not read changes nothing.
#include <gtest/gtest.h>

#include <ctime>

#include "offers/DeskExchange.h"

namespace {

// The seconds of local noon as text, the form in which a package carries its dates. Noon leaves
// half a day on either side, so a shift of an hour for daylight saving cannot move the value to a
// neighbouring day.
CString LocalNoonSeconds(int day, int month, int year)
{
    std::tm date{};
    date.tm_mday = day;
    // std::tm counts months from 0 and years from 1900, so April 2012 is stored as 3 and 112.
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    date.tm_hour = 12;
    // A negative value lets mktime find out by itself whether daylight saving applies on that day.
    date.tm_isdst = -1;
    CString text;
    text.Format(L"%lld", static_cast<long long>(std::mktime(&date)));
    return text;
}

TEST(DeskExchange, RequestPaths)
{
    // The paths for the list and for one offer begin without a slash, the one for removing begins
    // with one. The expected texts hold this difference, so a change to either form shows up here.
    EXPECT_EQ(CDeskExchange::OfferListPath(4711),
        L"orvado/spectr/send_packages_spectrane.php?action=offerlist&GetUserID=4711");
    EXPECT_EQ(CDeskExchange::OfferPath(4711, 4000000000u),
        L"orvado/spectr/send_packages_spectrane.php?action=getoffer&GetUserID=4711&OfferID=4000000000");
    EXPECT_EQ(CDeskExchange::RemovePath(4711),
        L"/orvado/spectr/send_packages_spectrane.php?action=removeoffers&GetUserID=4711");
}

TEST(DeskExchange, OfferListRowsAndNumbers)
{
    // Four elements give three packages, because the text "no object" is skipped. An OfferID that
    // is no number reads as 0, and a PackageType sent as a number reads as empty, but the row
    // itself stays. The last id is the largest unsigned 32-bit value and must not be cut or turn
    // negative.
    const SDeskPackageList list = CDeskExchange::ReadOfferList(
        LR"([{"OfferID":"17","PackageType":"Pauschal","Username":"Jörg","Bezeichner":"Mallorca Juni"},
            {"OfferID":"x","PackageType":5},"no object",{"OfferID":"4294967295"}])");
    ASSERT_EQ(list.status, SDeskPackageList::EStatus::Listed);
    ASSERT_EQ(list.packages.size(), 3u);
    EXPECT_EQ(list.packages[0], (SDeskPackage{17, L"Pauschal", L"Jörg", L"Mallorca Juni"}));
    EXPECT_EQ(list.packages[1], (SDeskPackage{0, L"", L"", L""}));
    EXPECT_EQ(list.packages[2].offerId, 4294967295u);

    // The row numbers start at 1 for index 0 and go on with letters after 9, so index 9 shows "a."
    // and index 11 shows "c.".
    const wchar_t* numbers[] = {L"1.", L"2.", L"3.", L"4.", L"5.", L"6.", L"7.", L"8.", L"9.", L"a.", L"b.", L"c."};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(CDeskExchange::RowNumber(i), numbers[i]);
}

TEST(DeskExchange, ListAnswersThatAreNoList)
{
    // An empty array is a good answer with nothing in it and has to be told apart from an answer
    // that cannot be read.
    EXPECT_EQ(CDeskExchange::ReadOfferList(L"[]").status, SDeskPackageList::EStatus::Listed);
    EXPECT_TRUE(CDeskExchange::ReadOfferList(L"[]").packages.empty());
    EXPECT_TRUE(CDeskExchange::ReadOfferList(LR"({"a":1})").packages.empty());
    EXPECT_EQ(CDeskExchange::ReadOfferList(L"<html>502</html>").status, SDeskPackageList::EStatus::Unreadable);
    EXPECT_EQ(CDeskExchange::ReadOfferList(L"").status, SDeskPackageList::EStatus::Unreadable);
    // The blanks in front must not hide the word ERROR, and the text kept for the user is trimmed
    // at both ends.
    const SDeskPackageList error = CDeskExchange::ReadOfferList(L"  ERROR: unknown user\n");
    EXPECT_EQ(error.status, SDeskPackageList::EStatus::ServerError);
    EXPECT_EQ(error.serverText, L"ERROR: unknown user");
}

TEST(DeskExchange, PackageMapsOntoTheSearchForm)
{
    // Numbers and number texts are mixed on purpose, since both forms have to be read alike. The
    // dates are put in from local noon, so the expected days hold in any time zone the test runs
    // in.
    const CString json = LR"({"port":654,"participants":"30;28;7","iffhotels":"1234,5678","iffresorts":"99",
        "stars":4,"boardtype":"8","roomtype":9,"HotelBit":3,"HotelBit2":"5","HotelBit3":7,"WellBit1":1,
        "WellBit5":16,"price":"123456789","operator":"TUI,FTI","departureairports":"MUC,NUE",
        "destinationairports":"PMI","minduration":7,"maxduration":14,"startdate":")" +
        LocalNoonSeconds(7, 4, 2012) + LR"(","returndate":")" + LocalNoonSeconds(21, 4, 2012) + LR"("})";
    const SDeskOffer offer = CDeskExchange::ReadOffer(json);
    ASSERT_EQ(offer.status, SDeskOffer::EStatus::Loaded);
    const ODDLGDATA& form = offer.form;
    EXPECT_EQ(form.strVRort, L"654");
    // The field holds the number of adults less one: 30 and 28 are two adults, which gives 1. The
    // 7 goes to the first child field.
    EXPECT_EQ(form.nErw, 1);
    EXPECT_EQ(form.nKinder0, 7);
    EXPECT_EQ(form.nKinder1, 0);
    // The hotel and resort numbers share their fields with other search texts, and the prefix
    // "IFF:" marks them as numbers.
    EXPECT_EQ(form.strHot, L"IFF:1234,5678");
    EXPECT_EQ(form.strOrt, L"IFF:99");
    // A position in the selection and not the number of stars: 4 stars are position 2, 5 stars
    // position 3.
    EXPECT_EQ(form.nStars, 2);
    EXPECT_EQ(form.nVerpf, 4);
    EXPECT_EQ(form.nZimmer, 8);
    EXPECT_EQ(form.nHotelBit, 3);
    EXPECT_EQ(form.nHotelBit2, 5);
    EXPECT_EQ(form.nHotelBit3, 7);
    EXPECT_EQ(form.nWellBit1, 1);
    // WellBit2 is not in the package and reads as 0, while the values around it are taken over
    // unchanged.
    EXPECT_EQ(form.nWellBit2, 0);
    EXPECT_EQ(form.nWellBit5, 16);
    EXPECT_EQ(CString(form.strPreis.GetString()), L"1234567");  // the field holds 7 characters
    EXPECT_EQ(CString(form.strVA.GetString()), L"TUI,FTI");
    EXPECT_EQ(form.strAb, L"MUC,NUE");
    EXPECT_EQ(form.strZiel, L"PMI");
    EXPECT_EQ(form.nDauer, 7);  // the minimum when there is one
    // Day, month and two-digit year without separators, taken from the local date of the seconds.
    EXPECT_EQ(CString(form.strDateHin.GetString()), L"070412");
    EXPECT_EQ(CString(form.strDateRue.GetString()), L"210412");
}

TEST(DeskExchange, SelectionTables)
{
    // The pointer to member lets one table check different number fields of the form; the package
    // text next to it holds just the member under test.
    struct Case
    {
        const wchar_t* member;
        int ODDLGDATA::*field;
        int expected;
    };
    // The codes are looked up, not calculated: room type 9 gives 8, but 16384 gives 9, and an
    // unknown one such as 3 gives 0. An empty room type is not the same as 0: "" gives 0, while 0
    // and a text without digits give 6. In "30;alt;8" the middle entry counts as a child aged 0
    // and keeps its place, so the 8 lands in nKinder1. With "5;6" there is no adult, and nErw
    // becomes -1.
    const Case cases[] = {
        {LR"("roomtype":9)", &ODDLGDATA::nZimmer, 8},
        {LR"("roomtype":16384)", &ODDLGDATA::nZimmer, 9},
        {LR"("roomtype":3)", &ODDLGDATA::nZimmer, 0},
        {LR"("roomtype":0)", &ODDLGDATA::nZimmer, 6},
        {LR"("roomtype":"")", &ODDLGDATA::nZimmer, 0},
        {LR"("boardtype":"8")", &ODDLGDATA::nVerpf, 4},
        {LR"("boardtype":3)", &ODDLGDATA::nVerpf, 0},
        {LR"("boardtype":" -16 ")", &ODDLGDATA::nVerpf, 0},
        {LR"("stars":5)", &ODDLGDATA::nStars, 3},
        {LR"("stars":3)", &ODDLGDATA::nStars, 1},
        {LR"("stars":2)", &ODDLGDATA::nStars, 0},
        {LR"("stars":true)", &ODDLGDATA::nStars, 0},  // another type is ignored
        {LR"("participants":"5;6")", &ODDLGDATA::nErw, -1},
        {LR"("participants":"5;6")", &ODDLGDATA::nKinder1, 6},
        {LR"("participants":"1;2;3;4;5;40")", &ODDLGDATA::nKinder3, 4},
        {LR"("participants":"1;2;3;4;5;40")", &ODDLGDATA::nErw, 0},
        {LR"("maxduration":"14")", &ODDLGDATA::nDauer, 14},
        // A number sent as text is read from its start; no digits read as 0.
        {LR"("roomtype":" 7x")", &ODDLGDATA::nZimmer, 4},
        {LR"("roomtype":"x")", &ODDLGDATA::nZimmer, 6},
        {LR"("roomtype":"Doppelzimmer")", &ODDLGDATA::nZimmer, 6},
        {LR"("boardtype":"x")", &ODDLGDATA::nVerpf, 0},
        {LR"("boardtype":"16 Halbpension")", &ODDLGDATA::nVerpf, 5},
        {LR"("stars":"4 Sterne")", &ODDLGDATA::nStars, 2},
        {LR"("maxduration":"7 Nächte")", &ODDLGDATA::nDauer, 7},
        {LR"("participants":"30;alt;8")", &ODDLGDATA::nErw, 0},
        {LR"("participants":"30;alt;8")", &ODDLGDATA::nKinder0, 0},
        {LR"("participants":"30;alt;8")", &ODDLGDATA::nKinder1, 8},
        {LR"("participants":"30 J.;3")", &ODDLGDATA::nErw, 0},
    };
    for (const Case& c : cases) {
        // The port is added to each case because a package without one is refused before any of
        // the fields could be compared.
        const SDeskOffer offer = CDeskExchange::ReadOffer(LR"({"port":"651",)" + CString(c.member) + L"}");
        ASSERT_EQ(offer.status, SDeskOffer::EStatus::Loaded) << c.member;
        EXPECT_EQ(offer.form.*c.field, c.expected) << c.member;
    }
}

TEST(DeskExchange, ValuesThatDoNotReadAreReportedAndNothingIsApplied)
{
    // Three values do not read: "gestern" is no number of seconds, 99999999999 does not fit into
    // an int, and -4 is no age. "Doppelzimmer" is not reported, since a room type without digits
    // reads as 0.
    const SDeskOffer offer = CDeskExchange::ReadOffer(
        LR"({"port":"651","stars":5,"roomtype":"Doppelzimmer","startdate":"gestern","returndate":"1334750400",
             "HotelBit":"99999999999","participants":"30;-4"})");
    ASSERT_EQ(offer.status, SDeskOffer::EStatus::InvalidFields);
    // The names come in the reader's own order, not in that of the JSON, where participants stands
    // last.
    EXPECT_EQ(offer.invalidFields, (std::vector<CString>{L"participants", L"HotelBit", L"startdate"}));
    // The port and the stars were readable, yet the form stays as it was created; a package is
    // applied as a whole or not at all.
    EXPECT_TRUE(offer.form == ODDLGDATA());

    // Without its travel type a package would leave the bar's own form in place and search that.
    struct PortCase
    {
        const wchar_t* json;
        bool loads;
        const wchar_t* port;
    };
    // The port may be a number or a text with blanks around it. Empty or blank text, null, an
    // array and a boolean count as no port, just like a missing member.
    const PortCase ports[] = {
        {LR"({"stars":5})", false, L""},
        {LR"({"port":"","stars":5})", false, L""},
        {LR"({"port":"  ","stars":5})", false, L""},
        {LR"({"port":null,"stars":5})", false, L""},
        {LR"({"port":[654],"stars":5})", false, L""},
        {LR"({"port":true,"stars":5})", false, L""},
        {LR"({"port":" 652 ","stars":5})", true, L"652"},
        {LR"({"port":653,"stars":5})", true, L"653"},
    };
    for (const PortCase& c : ports) {
        const SDeskOffer portOffer = CDeskExchange::ReadOffer(c.json);
        EXPECT_EQ(portOffer.status, c.loads ? SDeskOffer::EStatus::Loaded : SDeskOffer::EStatus::InvalidFields)
            << c.json;
        EXPECT_EQ(portOffer.form.strVRort, c.port) << c.json;
        if (!c.loads) {
            EXPECT_EQ(portOffer.invalidFields, std::vector<CString>{L"port"}) << c.json;
            EXPECT_TRUE(portOffer.form == ODDLGDATA()) << c.json;
        }
    }
    // The stars text has no digits and reads as 0, so the missing port is the one field reported.
    EXPECT_EQ(CDeskExchange::ReadOffer(LR"({"stars":"viele"})").invalidFields, (std::vector<CString>{L"port"}));

    // A well-formed array is still no package, so it counts as unreadable like the truncated JSON
    // after it.
    EXPECT_EQ(CDeskExchange::ReadOffer(L"[1,2]").status, SDeskOffer::EStatus::Unreadable);
    EXPECT_EQ(CDeskExchange::ReadOffer(L"{\"port\":").status, SDeskOffer::EStatus::Unreadable);
    EXPECT_EQ(CDeskExchange::ReadOffer(L"ERROR 404").status, SDeskOffer::EStatus::ServerError);
    EXPECT_FALSE(CDeskExchange::DateText(L"-5").has_value());
    // So many seconds would lie some three million years ahead; the result is empty and not a
    // wrong date.
    EXPECT_FALSE(CDeskExchange::DateText(L"99999999999999").has_value());
}

}  // namespace
