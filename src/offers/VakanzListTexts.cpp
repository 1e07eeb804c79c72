/*
 * Turns an offer record into the strings the vacancy list shows and sends, and turns the
 * ServiceCenter's reply back into a struct. The functions keep no state between calls; besides
 * their arguments they depend only on the local time zone and, for one kind of offer, on vr.ini.
 * BookingParams and HotelInfoParams return fragments that begin with '&', so they belong behind a
 * URL that already has its first parameter. ServiceCenterPath and ParseServiceCenterAnswer are the
 * two ends of one exchange.
 */
#include "offers/VakanzListTexts.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <string>

#include "common/IniReaders.h"
#include "net/SessionIdParameter.h"
#include "offers/OffersStringIds.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace vakanz {

namespace {

// Indexed by EColumn, so the rows must stay in the order of the enum; a row left out would shift
// the later ones and leave the last zero-filled without a compile error.
constexpr SColumn kColumns[ColumnCount] = {
    {0, 0, EAlign::Left},
    {IDS_VAKANZ_COL_TIME, 40, EAlign::Left},
    {IDS_VAKANZ_COL_OPERATOR, 40, EAlign::Left},
    {IDS_VAKANZ_COL_HOTEL, 90, EAlign::Left},
    {IDS_VAKANZ_COL_WEEKDAY, 40, EAlign::Left},
    {IDS_VAKANZ_COL_DATE, 50, EAlign::Left},
    {IDS_VAKANZ_COL_DAYS, 30, EAlign::Left},
    {IDS_VAKANZ_COL_FROM, 40, EAlign::Left},
    {IDS_VAKANZ_COL_DESTINATION, 40, EAlign::Left},
    {IDS_VAKANZ_COL_ROOM, 50, EAlign::Left},
    {IDS_VAKANZ_COL_BOARD, 50, EAlign::Left},
    {IDS_VAKANZ_COL_FULL_PRICE, 50, EAlign::Left},
    {IDS_VAKANZ_COL_TOTAL, 70, EAlign::Left},
    {0, 20, EAlign::Centre},
};

// A value from the offer inside a query: percent-encoded UTF-8, so that an '&', '=' or '#' in it
// neither ends the value nor adds a parameter.
CString Encoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

// An airport that is the car ("PKW") shows as a dash.
CString AirportText(const CString& airport)
{
    return airport == L"PKW" ? CString(L" - ") : airport;
}

// The affixes are arguments and not part of the format, so a '%' in them prints as it stands. The
// number has no grouping or decimals: 1499 with the suffix " EUR" gives "1499 EUR".
CString Amount(const CString& prefix, int amount, const CString& suffix)
{
    CString text;
    text.Format(L"%s%d%s", prefix.GetString(), amount, suffix.GetString());
    return text;
}

// The result depends on the time zone of the machine: 3600 shows as "01:00" under UTC and as
// "02:00" one hour east of it. A value that cannot be converted gives an empty cell.
CString LocalClockTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (localtime_r(&time, &parts) == nullptr)
        return CString();
    wchar_t buffer[16] = {};
    std::wcsftime(buffer, std::size(buffer), L"%H:%M", &parts);
    return CString(buffer);
}

// The result goes into a query as it is. The fixed names need no escaping; the one from the ini
// file is free text and is therefore escaped here.
CString XmlModusName(int kind)
{
    switch (kind) {
    case 1:
        return L"SAIR";
    case 2:
        return L"SE3FLIGHT";
    case 3:
        return L"SE3FAMILY";
    case 4:
        return L"ALT_FLIGHT";
    case 5: {
        CString mode;
        ReadIniValue(IniFolderData, L"vr.ini", L"xml_modus=", mode, false);
        // Trimmed before the test, so that a value of blanks counts as no value.
        mode.Trim();
        if (mode.IsEmpty())
            return L"UNKNOWN";
        UrlEscapeSpecialChars(mode);
        return mode;
    }
    default:
        return L"UNKNOWN";
    }
}

}  // namespace

const SColumn& Column(int column)
{
    // An index outside 0 to 13 falls back to the hidden column, so the reference is valid for any
    // argument: both -1 and 14 give the entry of width 0.
    return kColumns[column >= 0 && column < ColumnCount ? column : ColHidden];
}

CString CellText(const CVakanzDataRow& row, int column, const CString& prefix, const CString& suffix)
{
    const COfferRecord& offer = row.offer;
    switch (column) {
    case ColTime:
        return LocalClockTime(row.created);
    case ColOperator:
        return offer.vera;
    case ColHotel:
        return offer.hotelname;
    case ColWeekday:
        return offer.wochentag;
    case ColDate:
        return offer.datum;
    case ColDays:
        return offer.dauer;
    case ColFrom:
        return AirportText(offer.hfl);
    case ColDestination:
        return AirportText(offer.zfl);
    case ColRoom:
        return offer.zimmer;
    case ColBoard:
        return offer.verpflegung;
    case ColFullPrice:
        // A full price of 0 means there is none to show and becomes a dash without affixes; a
        // total of 0 is still printed as a number.
        return offer.prices.price == 0 ? CString(L" - ") : Amount(prefix, offer.prices.price, suffix);
    case ColTotal:
        return Amount(prefix, offer.prices.total, suffix);
    default:
        return CString();
    }
}

CString BookingParams(const COfferRecord& offer)
{
    CString params;
    // The strings returned by Encoded are temporaries that live until the end of this statement,
    // so their GetString pointers hold for the Format call but must not be kept beyond it.
    params.Format(L"&Buchungs_ID=%s&veranstalter=%s&port=%d&IFF=%d&personen=%s", Encoded(offer.OfferID).GetString(),
        Encoded(offer.vera).GetString(), offer.port, offer.iff, Encoded(offer.personen).GetString());
    // Flight, session and kind go together: if either the kind is 0 or the session id is empty,
    // all three are left out.
    if (offer.XmlModus != 0 && !offer.VakanzSessionId.IsEmpty()) {
        params += L"&FlightId=" + Encoded(offer.FlightId) + L"&VakanzSessionId=" + Encoded(offer.VakanzSessionId);
        params += L"&XmlModus=" + XmlModusName(offer.XmlModus);
    }
    return params;
}

CString HotelInfoParams(const COfferRecord& offer, DWORD features)
{
    CString params;
    if (offer.port == 653 || offer.port == 654) {
        params.Format(L"&IFF=%d&Laender_Ref_ID=%s&ZF=%s&KAT=%s&startva=%s&RequestArt=termine", offer.iff,
            Encoded(offer.Laender_Ref_ID).GetString(), Encoded(offer.zfl).GetString(),
            Encoded(offer.sterne).GetString(), Encoded(offer.vera).GetString());
        // The reviews need both a rating in the offer and the feature bit. The holiday-home branch
        // looks at neither.
        if (!offer.Hotelbewertung.IsEmpty() && (features & kFeatureHotelRating))
            params += L"&showHotelbewertung=1";
    } else if (offer.port == 655) {
        params.Format(L"&engine=fewo&CRS_CODE=%s&Laender_Ref_ID=%s&VA=%s&RequestArt=termine",
            Encoded(offer.CRS_CODE).GetString(), Encoded(offer.Laender_Ref_ID).GetString(),
            Encoded(offer.vera).GetString());
    }
    return params;
}

CString ServiceCenterPath(DWORD kid, const CString& escapedOffer, const CString& sessionId)
{
    CString path;
    // The offer text is inserted unchanged, since escaping it again would turn each '%' into
    // "%25". The cast gives %u the unsigned int it expects, whatever type DWORD is on the
    // platform.
    path.Format(L"/orvado/littlejobs.php?job=addSCOFFER&KID=%u&angebote=%s", static_cast<unsigned>(kid),
        escapedOffer.GetString());
    AppendSessionId(path, sessionId);
    return path + L"&art=VL";
}

SServiceCenterAnswer ParseServiceCenterAnswer(const CString& answer)
{
    // Starts as Failed with a count of 0, which is what the caller gets when neither marker is
    // found.
    SServiceCenterAnswer result;
    if (answer.Find(L"SC-COUNT:") >= 0) {
        CString rest = answer;
        rest.Replace(L"SC-COUNT:", L"");
        rest.Trim();
        result.kind = SServiceCenterAnswer::Count;
        // wcstol stops at the first character that is not a digit: "SC-COUNT: 12" leaves "12" and
        // gives 12. Without a number the count is 0 and the kind is still Count.
        result.count = static_cast<int>(std::wcstol(rest.GetString(), nullptr, 10));
        return result;
    }
    if (answer.Find(L"ERROR:0002") >= 0) {
        const int first = answer.Find(L'#');
        if (first >= 0) {
            const int second = answer.Find(L'#', first + 1);
            // The limit stands between the first two '#', or runs to the end when there is only
            // one. In "ERROR:0002#5#x" they are at 10 and 12, so one character is taken from 11:
            // "5". With no '#' the text stays empty and the count becomes 0.
            result.limit = second < 0 ? answer.Mid(first + 1) : answer.Mid(first + 1, second - first - 1);
            result.limit.Trim();
        }
        result.kind = SServiceCenterAnswer::Limit;
        result.count = static_cast<int>(std::wcstol(result.limit.GetString(), nullptr, 10));
    }
    return result;
}

}  // namespace vakanz
