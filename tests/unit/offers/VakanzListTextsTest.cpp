// The texts of the vacancy list: a row's cells, the parameters a row hands on, and the
// ServiceCenter request with its answers.
#include "common/SecretMasking.h"
#include "offers/VakanzListTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace vakanz;

// The base row that the cell tests start from and alter. It sets no time, which is why the time
// cell is checked by its length alone.
CVakanzDataRow Row()
{
    CVakanzDataRow row;
    COfferRecord& offer = row.offer;
    offer.vera = L"TUI";
    offer.hotelname = L"Hotel Sol";
    offer.wochentag = L"Mi";
    offer.datum = L"01.07.26";
    offer.dauer = L"7";
    offer.hfl = L"FRA";
    offer.zfl = L"PMI";
    offer.zimmer = L"DZ";
    offer.verpflegung = L"HP";
    offer.prices.price = 499;
    offer.prices.total = 998;
    return row;
}

TEST(VakanzListTexts, CellsOfARow)
{
    CVakanzDataRow row = Row();
    const struct
    {
        int column;
        const wchar_t* text;
    } cells[] = {
        {ColHidden, L""},
        {ColOperator, L"TUI"},
        {ColHotel, L"Hotel Sol"},
        {ColWeekday, L"Mi"},
        {ColDate, L"01.07.26"},
        {ColDays, L"7"},
        {ColFrom, L"FRA"},
        {ColDestination, L"PMI"},
        {ColRoom, L"DZ"},
        {ColBoard, L"HP"},
        {ColFullPrice, L"499,-"},
        {ColTotal, L"998,-"},
        {ColRemove, L""},
    };
    // The last two arguments go before and after a price: 499 with an empty prefix and the suffix
    // ",-" becomes "499,-". The text columns show neither.
    for (const auto& cell : cells)
        EXPECT_EQ(CellText(row, cell.column, L"", L",-"), CString(cell.text)) << cell.column;
    EXPECT_EQ(CellText(row, ColTime, L"", L"").GetLength(), 5) << "HH:MM";
}

TEST(VakanzListTexts, CarJourneyZeroPriceAndPoundPrefix)
{
    CVakanzDataRow row = Row();
    // PKW in place of an airport code is shown as a dash at both ends of the journey.
    row.offer.hfl = L"PKW";
    row.offer.zfl = L"PKW";
    row.offer.prices.price = 0;
    row.offer.prices.total = 0;
    EXPECT_EQ(CellText(row, ColFrom, L"", L",-"), CString(L" - "));
    EXPECT_EQ(CellText(row, ColDestination, L"", L",-"), CString(L" - "));
    EXPECT_EQ(CellText(row, ColFullPrice, L"", L",-"), CString(L" - "));
    EXPECT_EQ(CellText(row, ColTotal, L"", L",-"), CString(L"0,-")) << "the total shows also when 0";
    // The same two columns with the currency in front: 450 with the pound sign and no suffix gives
    // the sign followed by 450.
    row.offer.prices.price = 450;
    row.offer.prices.total = 900;
    EXPECT_EQ(CellText(row, ColFullPrice, L"\u00a3", L""), CString(L"\u00a3450"));
    EXPECT_EQ(CellText(row, ColTotal, L"\u00a3", L""), CString(L"\u00a3900"));
}

TEST(VakanzListTexts, ColumnsKeepTheirWidths)
{
    int total = 0;
    for (int column = 0; column < ColumnCount; ++column)
        total += Column(column).width;
    // The sum pins the width of the whole list: a column made wider needs another made narrower by
    // as much, or this number changed with it.
    EXPECT_EQ(total, 610);
    EXPECT_EQ(Column(ColHidden).width, 0);
    EXPECT_EQ(Column(ColRemove).captionId, 0u);
    EXPECT_EQ(Column(ColRemove).align, EAlign::Centre);
}

TEST(VakanzListTexts, BookingParamsPerKindWithTheOfferValuesEncoded)
{
    // Has to stand before the first BookingParams call, because that function looks for vr.ini in
    // the data folder and must find none until the test writes one.
    vel::test::TempHome home;
    COfferRecord offer;
    // The values hold &, =, ; and # so that a missing encoding shows: a bare & in "B&1" would
    // start a new parameter, whereas B%261 stays one value.
    offer.OfferID = L"B&1";
    offer.vera = L"TUI=X";
    offer.port = 654;
    offer.iff = 4711;
    offer.personen = L"25;25";
    offer.FlightId = L"F1";
    offer.VakanzSessionId = L"V#9";
    const CString base = L"&Buchungs_ID=B%261&veranstalter=TUI%3DX&port=654&IFF=4711&personen=25%3B25";
    const CString session = L"&FlightId=F1&VakanzSessionId=V%239&XmlModus=";
    // Kinds 1 to 4 have fixed names. Kind 5 takes its name from vr.ini and is UNKNOWN while that
    // file is absent; 7 stands for a number without a name.
    const struct
    {
        int kind;
        const wchar_t* tail;
    } cases[] = {
        {1, L"SAIR"}, {2, L"SE3FLIGHT"}, {3, L"SE3FAMILY"}, {4, L"ALT_FLIGHT"}, {5, L"UNKNOWN"}, {7, L"UNKNOWN"}};
    for (const auto& c : cases) {
        offer.XmlModus = c.kind;
        EXPECT_EQ(BookingParams(offer), base + session + c.tail) << c.kind;
    }
    // Without a kind the whole session part is left out, FlightId included, although flight and
    // session ids are still set.
    offer.XmlModus = 0;
    EXPECT_EQ(BookingParams(offer), base) << "no booking session kind";
    // A valid kind again, so that the empty session id is the only reason left for the short
    // result.
    offer.XmlModus = 3;
    offer.VakanzSessionId.Empty();
    EXPECT_EQ(BookingParams(offer), base) << "no booking session";

    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    // Written only now, since the loop above expects UNKNOWN for kind 5. That the next call sees
    // the entry also shows that the earlier answer was not kept.
    vel::test::WriteFileBytes(fs::path(WideToUtf8(folder.Std())) / "vr.ini", "xml_modus=TEST/A\n");
    offer.VakanzSessionId = L"V";
    offer.XmlModus = 5;
    EXPECT_EQ(BookingParams(offer), base + L"&FlightId=F1&VakanzSessionId=V&XmlModus=TEST%2FA");
}

TEST(VakanzListTexts, HotelInfoByPort)
{
    COfferRecord offer;
    offer.iff = 4711;
    offer.Laender_Ref_ID = L"12";
    offer.zfl = L"PMI";
    offer.sterne = L"4";
    offer.vera = L"A&B";
    offer.CRS_CODE = L"X 1";
    offer.Hotelbewertung = L"5.5";
    // Shared by ports 653 and 654, which differ only in whether the rating parameter is appended.
    const CString hotel = L"&IFF=4711&Laender_Ref_ID=12&ZF=PMI&KAT=4&startva=A%26B&RequestArt=termine";
    // Port 655 identifies the object by CRS_CODE instead of IFF and shows no rating even with the
    // feature on; port 652 yields no parameters at all. The space in "X 1" has to become %20, not
    // a plus sign.
    const struct
    {
        int port;
        DWORD features;
        CString params;
    } cases[] = {
        {653, 0, hotel},
        {654, kFeatureHotelRating, hotel + L"&showHotelbewertung=1"},
        {655, kFeatureHotelRating, L"&engine=fewo&CRS_CODE=X%201&Laender_Ref_ID=12&VA=A%26B&RequestArt=termine"},
        {652, kFeatureHotelRating, L""},
    };
    for (const auto& c : cases) {
        offer.port = c.port;
        EXPECT_EQ(HotelInfoParams(offer, c.features), c.params) << c.port;
    }
    // The feature is on but the rating is empty, and both are needed for the extra parameter.
    offer.port = 654;
    offer.Hotelbewertung.Empty();
    EXPECT_EQ(HotelInfoParams(offer, kFeatureHotelRating), hotel) << "no rating to show";
}

TEST(VakanzListTexts, ServiceCenterPathAndItsLogLine)
{
    // The offers arrive already encoded and are inserted as they are; encoding them again would
    // turn %7C into %257C.
    EXPECT_EQ(ServiceCenterPath(4711, L"a%7Cb", L"SESSION42"),
        CString(L"/orvado/littlejobs.php?job=addSCOFFER&KID=4711&angebote=a%7Cb&SID=SESSION42&art=VL"));
    // Only the session's value is masked. The customer number and the offers stay readable in the
    // log.
    EXPECT_EQ(MaskSecretsForLog(ServiceCenterPath(4711, L"a%7Cb", L"SESSION42")),
        CString(L"/orvado/littlejobs.php?job=addSCOFFER&KID=4711&angebote=a%7Cb&SID=***&art=VL"));
}

TEST(VakanzListTexts, ServiceCenterAnswers)
{
    // A blank after the colon and a line end are tolerated in a count. For error 0002 the number
    // between the first and second # is given both as a number and as text, and anything after the
    // second # is ignored. Another error code or an empty answer counts as failed, with 0 and no
    // limit text.
    const struct
    {
        const wchar_t* answer;
        SServiceCenterAnswer::EKind kind;
        int count;
        const wchar_t* limit;
    } cases[] = {
        {L"SC-COUNT:17", SServiceCenterAnswer::Count, 17, L""},
        {L"SC-COUNT: 3\n", SServiceCenterAnswer::Count, 3, L""},
        {L"ERROR:0002#50", SServiceCenterAnswer::Limit, 50, L"50"},
        {L"ERROR:0002#50#Limit erreicht", SServiceCenterAnswer::Limit, 50, L"50"},
        {L"ERROR:0001", SServiceCenterAnswer::Failed, 0, L""},
        {L"", SServiceCenterAnswer::Failed, 0, L""},
    };
    for (const auto& c : cases) {
        const SServiceCenterAnswer answer = ParseServiceCenterAnswer(c.answer);
        EXPECT_EQ(answer.kind, c.kind) << WideToUtf8(c.answer);
        EXPECT_EQ(answer.count, c.count) << WideToUtf8(c.answer);
        EXPECT_EQ(answer.limit, CString(c.limit)) << WideToUtf8(c.answer);
    }
}

}  // namespace
