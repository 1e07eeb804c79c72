/*
 * Turns the search form and the bar's state into the "&name=value" text of a search query, or into
 * "-1" or "-2" when the search is refused. GetParams wraps BuildParams, which calls one method per
 * group of criteria and joins their items; a hotel name starting with "?" takes a compact
 * semicolon-separated route instead. Many of these methods also save their input through the
 * host's profile calls, and some change the switch word, the pending and tag selections or the
 * duration fields. Order counts, because later steps search the text built so far for
 * "&IFFFilter=" and "&termin=". Offers grid filters go before the form values they cover.
 */
#include "search/SearchParamsBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "common/ApplicationLog.h"
#include "common/DateInput.h"
#include "common/LeadingNumber.h"
#include "common/PriceConversion.h"
#include "search/DurationItem.h"
#include "search/SearchStringIds.h"
#include "net/SmallHelpers.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "search/SearchBarIds.h"
#include "search/TransferComboBox.h"
#include "search/ParamText.h"
#include "search/VAModel.h"
#include "search/VASelection.h"

namespace {

// The application's first switch word.
constexpr DWORD kSwitchTagFilter = 0x1;
// Set whenever a pending hotel or place list is sent; nothing in the builder clears it again.
constexpr DWORD kSwitchFollowThrough = 0x2;
constexpr DWORD kSwitchShowAll = 0x100;
constexpr DWORD kSwitchHardSearch = 0x100000;
constexpr DWORD kSwitchExclusiveOffers = 0x800000;
// The second switch word.
constexpr DWORD kSwitch2OperatorSets = 0x20;
// Feature word 0: the offers grid's header filters replace form values.
constexpr DWORD kFeatureGridFilters = 0x80000;

// Room filter bits.
constexpr DWORD kRoomSeaView = 0x100000;
constexpr DWORD kRoomHolidayHouse = 0x4000;
constexpr DWORD kRoomHolidayFlat = 0x2000;
// "&zimmer=" codes of the room list's entries 1 to 8.
constexpr std::array<int, 8> kRoomCodes = {5, 6, 1, 7, 4, 0, 2, 9};
// These two entries lie behind the eight of kRoomCodes and have no "&zimmer=" code; RoomItems
// sends them as bits of "&zfilter=".
constexpr int kRoomListHolidayHouse = 9;
constexpr int kRoomListHolidayFlat = 10;

// Attribute bits that travel as criteria of their own.
constexpr DWORD kAttributeFamily = 0x100000;  // nHotelBit
constexpr DWORD kAttributeBeach = 0x1000;     // nHotelBit3
constexpr DWORD kAttributeWellness = 0x800;   // nHotelBit2
constexpr DWORD kAttributeSports = 0x2000;    // nWellBit1

constexpr std::time_t kSecondsPerDay = 86400;

// Profile names of the child ages, in the order of the age fields; the array's size is also the
// number of age fields that are read.
constexpr std::array<const wchar_t*, 4> kChildAgeNames = {L"KD1", L"KD2", L"KD3", L"KD4"};

// UTF-8 percent encoding, as the session's agent item is written.
CString PercentEncoded(const CString& text)
{
    std::string encoded;
    UrlEncode(WideToUtf8(text.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

// Only the two given spellings match, so "Iff:" is taken as an ordinary name. The prefixes in use
// are four characters long, which the callers rely on when they cut with Mid(4).
bool HasPrefix(const CString& text, const wchar_t* upper, const wchar_t* lower)
{
    return text.Std().starts_with(upper) || text.Std().starts_with(lower);
}

// Every character of `separators` becomes `to`, and doubled `to`s are collapsed.
CString JoinedList(CString text, const wchar_t* separators, wchar_t to)
{
    for (const wchar_t* separator = separators; *separator != L'\0'; ++separator)
        text.Replace(*separator, to);
    const wchar_t doubled[] = {to, to, L'\0'};
    const wchar_t single[] = {to, L'\0'};
    // One pass only halves a run, so it repeats until no pair is left: ";;;;" becomes ";;" and
    // then ";". A single separator at the start or end of the text survives.
    while (text.Find(doubled) != -1)
        text.Replace(doubled, single);
    return text;
}

// Field `index` of a text split at `separator`; a missing field is empty.
CString Field(const CString& text, int index, wchar_t separator)
{
    // Skips one separator per field: for "a;b;c" and index 1 the start moves to 2, the next
    // separator is at 3, and the result is "b". The last field runs to the end of the text.
    int start = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        const int next = text.Find(separator, start);
        if (next == -1)
            return {};
        start = next + 1;
    }
    const int end = text.Find(separator, start);
    return end == -1 ? text.Mid(start) : text.Mid(start, end - start);
}

// The server reads the times as 32-bit numbers.
int Low32(std::time_t time)
{
    // Going through the unsigned type keeps exactly the low 32 bits, and the result fits the "%d"
    // formats of the date items.
    return static_cast<int>(static_cast<std::uint32_t>(time));
}

// Months count from 1, so summer runs from May to October inclusive; a month of 0 from unreadable
// text counts as winter.
bool IsSummerMonth(int month)
{
    return month >= 5 && month <= 10;
}

CString FormatInt(const wchar_t* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

CSearchParamsBuilder::CSearchParamsBuilder(
    CSearchForm& form, SSearchBarState& state, SSearchEnvironment& environment, ISearchParamsHost& host)
    : m_form(form)
    , m_state(state)
    , m_env(environment)
    , m_host(host)
{ }

// The pending destination is dropped only after a query that really carried it. A refusal found
// later in the build, such as an unreadable date, leaves it in place so that the next attempt
// sends it again.
CString CSearchParamsBuilder::GetParams(int kind, int flag, const CString& operatorText)
{
    bool destinationSent = false;
    const CString params = BuildParams(kind, flag, operatorText, destinationSent);
    if (destinationSent && params != L"-1" && params != L"-2")
        m_state.strPendingDestination.Empty();
    return params;
}

// The kind selects the query: below 0 a hand-over that ends after the persons and general items, 0
// the region list, 1 the hotel list, 2 the offers. A refusal replaces the whole text with "-1" or
// "-2"; it is not appended to the items gathered so far.
CString CSearchParamsBuilder::BuildParams(int kind, int flag, const CString& operatorText, bool& destinationSent)
{
    WriteApplicationLog(L"Start GetParams", false, false);
    const CString hotelText = m_form.GetText(BarId::HotelName);
    if (kind >= 0 && hotelText.Std().starts_with(L'?'))
        return GetQuickQueryParams(hotelText.Mid(1));

    // Stays empty unless offers are searched with the grid feature on; the item methods then fall
    // back to the form.
    std::optional<SOffersGridFilters> grid;
    if (kind == 2 && (m_env.dwFeatures & kFeatureGridFilters) != 0)
        grid = m_host.GetGridFilters(m_state.nPort == TravelCode::Charter ? 1 : 2);

    const CString persons = BuildPersons(IsHolidayHomes());
    // A hand-over must not store its persons here, or the comparison further down would compare
    // the text with itself. Kind 0 leaves the remembered persons alone as well.
    if (kind > 0)
        m_state.strLastPersons = persons;
    CString params = L"&" + persons;
    if ((m_env.dwSwitches & kSwitchExclusiveOffers) != 0)
        params += L"&spoffers=1";
    params += L"&velmora=1";
    params += AgencyItems();
    if (m_env.bVizeDivReseller)
        params += L"&dmraware=1&dmrbestequivalentoffer=1";
    params += DevelopmentItems();
    params += TransferItem();

    if (kind < 0) {
        CString name = hotelText;
        name.TrimRight();
        m_host.WriteProfileString(L"HS", name);
        if (HasPrefix(name, L"CRS:", L"crs:"))
            params += L"&sleistung=" + EscapedParam(name.Mid(4));
        // A hand-over needs the very persons of the listed offers; a text that only contains
        // them ("personen=25;" inside "personen=25;25;") is another party.
        if (flag != 1 && m_state.strLastPersons.Std() != persons.Std())
            return L"-1";
        return params;
    }

    // Only the region search carries the pending destination. The flag tells GetParams that it was
    // sent, even if a later step still refuses the search.
    if (kind == 0) {
        params += m_state.strPendingDestination;
        destinationSent = !m_state.strPendingDestination.IsEmpty();
    }
    if ((m_env.dwSwitches & kSwitchShowAll) != 0)
        params += FormatInt(L"&showall=%d", m_state.nShowAll);
    if ((m_env.dwSwitches & kSwitchHardSearch) != 0)
        params += L"&hardsearch=1";

    // A charter search leaves out all hotel criteria, and with them the profile writes made by
    // these methods, so the saved values of the last other search remain.
    if (m_state.nPort != TravelCode::Charter) {
        params += HotelNameItems(kind);
        // Must come after HotelNameItems. If the hotel field already produced "&IFFFilter=", a tag
        // filter for the hotel list would add a second one, so the tags are ignored and their
        // switch is cleared.
        if (params.Find(L"&IFFFilter=") == -1)
            params += TagFilterItems(kind);
        else
            SetSwitch(kSwitchTagFilter, false);
        params += PlaceItems(kind);
        params += StarsItem();
        params += BoardItem(grid);
        params += RoomItems(grid);
        params += AttributeItems(kind);
    }

    params += PriceItem();
    CString operators;
    if (!OperatorItems(grid, operatorText, operators))
        return L"-1";
    params += operators;
    params += DestinationItems(kind, grid);
    // On a refusal AppendDates has already overwritten params with the code, so it is returned as
    // it stands.
    if (!AppendDates(grid, params))
        return params;
    params += GetDurationParam(kind, m_form.GetText(BarId::DateRue));
    const int port = m_state.nPort;
    if ((port == TravelCode::PackageAndLastMinute || port == TravelCode::HotelOnly) &&
        !m_state.erwHotelSuche.strFilter.IsEmpty())
        params += L"&hbfilter=" + m_state.erwHotelSuche.strFilter;
    WriteApplicationLog(L"Ende GetParams", false, false);
    return params;
}

bool CSearchParamsBuilder::IsHolidayHomes() const
{
    return m_state.nPort == TravelCode::HolidayHomes;
}

// The list's first entry, index 0, means one adult, hence the inclusive loop: selection 1 gives
// "personen=25;25;". Without a selection (-1) no adult is added. Holiday homes stop there and
// neither read nor save the child ages.
CString CSearchParamsBuilder::BuildPersons(bool holidayHomes)
{
    const int adults = m_form.GetSelection(BarId::Adults);
    m_host.WriteProfileInt(holidayHomes ? L"FWREI" : L"ERW", adults);
    CString persons = L"personen=";
    for (int adult = 0; adult <= adults; ++adult)
        persons += L"25;";
    if (holidayHomes)
        return persons;
    for (int child = 0; child < static_cast<int>(kChildAgeNames.size()); ++child) {
        // The age fields are addressed by offset, so their ids must follow ChildAge1 without a
        // gap. An empty field reads as 0, which is saved but adds no person; an age of 7 adds
        // "7;".
        const int age = m_form.GetNumber(BarId::ChildAge1 + child);
        m_host.WriteProfileInt(kChildAgeNames[static_cast<std::size_t>(child)], age);
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}

// A typed "123|abc" replaces the configured agent item and gives
// "&KID=123&agent=abc&KIDPatchVASwitch=1". Without a bar the typed text becomes the KID and the
// configured agent item follows it. An empty, hidden or absent field leaves only the configured
// item.
CString CSearchParamsBuilder::AgencyItems() const
{
    if (m_form.IsShown(BarId::KidManipulation)) {
        CString typed = m_form.GetText(BarId::KidManipulation);
        typed.Trim();
        const int bar = typed.Find(L'|');
        if (bar != -1)
            return L"&KID=" + PercentEncoded(typed.Left(bar)) + L"&agent=" + PercentEncoded(typed.Mid(bar + 1)) +
                L"&KIDPatchVASwitch=1";
        if (!typed.IsEmpty())
            return L"&KID=" + PercentEncoded(typed) + m_env.strAgentParam;
    }
    return m_env.strAgentParam;
}

CString CSearchParamsBuilder::DevelopmentItems()
{
    CString items;
    if (m_form.IsShown(BarId::PacketMask)) {
        const int mask = m_form.GetNumber(BarId::PacketMask);
        if (mask > 0)
            items += FormatInt(L"&packetmask=%d", mask);
    }
    if (m_form.IsShown(BarId::Freestyle)) {
        const CString freestyle = m_form.GetText(BarId::Freestyle);
        // The text is appended as typed, so it has to bring its own "&"; otherwise it would run
        // into the value of the item before it. Text without it is reported and left out, but the
        // search goes on.
        if (freestyle.Std().starts_with(L'&'))
            items += freestyle;
        else if (!freestyle.IsEmpty())
            m_host.ShowMessage(IDS_FREESTYLE_INVALID);
    }
    return items;
}

CString CSearchParamsBuilder::TransferItem() const
{
    // An absent combo counts as not shown too, so a bar without one sends no transfer item.
    if (!m_form.IsShown(BarId::Transfer))
        return {};
    const bool trainToFlight =
        m_state.nPort == TravelCode::PackageAndLastMinute && m_form.IsChecked(BarId::TrainToFlight);
    // The combo's entries carry the bits of the transfer rows; a choice with every row maps
    // the selected bit to its filter.
    CTransferComboBox choice;
    choice.Fill(~DWORD{0}, true);
    choice.SelectByBit(static_cast<DWORD>(m_form.GetSelectedData(BarId::Transfer)));
    return choice.GetLcFilterParam(trainToFlight);
}

// The cases are tried in a fixed order and the first that fits gives the only item: a pending
// hotel, a pending list, an "IFF:" list, a "CRS:" service, then the plain name. The name is saved
// before any of them, so the profile gets what the field shows.
CString CSearchParamsBuilder::HotelNameItems(int kind)
{
    CString name = m_form.GetText(BarId::HotelName);
    name.TrimRight();
    m_host.WriteProfileString(L"HS", name);
    // The pending number is valid only while the field still shows the name that came with it.
    // Once the agent edits the name, the number no longer describes the text and is forgotten
    // further down.
    if (m_state.nPendingIffHotel > 0 && !m_state.strPendingIffHotelName.IsEmpty() &&
        m_state.strPendingIffHotelName.Std() == name.Std())
        return FormatInt(L"&IFFFilter=%d", m_state.nPendingIffHotel);
    // An emptied hotel field switches the pending list off for this query, but the list itself
    // stays in the state.
    if (!m_state.strPendingIffFilter.IsEmpty() && !name.IsEmpty()) {
        SetSwitch(kSwitchFollowThrough, true);
        return L"&IFFFilter=" + EscapedParamList(m_state.strPendingIffFilter, L';');
    }
    m_state.nPendingIffHotel = 0;
    m_state.strPendingIffHotelName.Empty();
    if (name.IsEmpty())
        return {};
    if (HasPrefix(name, L"IFF:", L"iff:"))
        return L"&IFFFilter=" + EscapedParamList(name.Mid(4), L';');
    if (HasPrefix(name, L"CRS:", L"crs:"))
        return L"&sleistung=" + EscapedParam(name.Mid(4));
    // From kind 2 on a plain name is dropped, while a code passes, either through the radio button
    // or through a ":" typed in front. The name is known not to be empty here, so its first
    // character can be read.
    const bool hotelCode = m_form.IsChecked(BarId::HotelCodeRadio);
    // The offers already belong to one hotel: only a code narrows them further.
    if (kind >= 2 && !hotelCode && name[0] != L':')
        return {};
    return (hotelCode ? L"&shotel=:" : L"&shotel=") + EscapedParam(name);
}

// Tags narrow the region list by region and the hotel list by hotel, the latter within the region
// the host reports as current. For other kinds or travel types, or with no tag chosen, the switch
// is cleared so that it does not claim a filter that was not sent.
CString CSearchParamsBuilder::TagFilterItems(int kind)
{
    const int port = m_state.nPort;
    const bool tagsChosen = !m_state.selectedHotelTags.empty() || m_state.selectedAgencyTag != 0;
    if ((port == TravelCode::HotelOnly || port == TravelCode::PackageAndLastMinute) && tagsChosen) {
        if (kind == 0)
            return GetTagRegionFilter();
        if (kind == 1)
            return GetTagHotelFilter(m_host.GetCurrentRegionId());
    }
    SetSwitch(kSwitchTagFilter, false);
    return {};
}

CString CSearchParamsBuilder::PlaceItems(int kind)
{
    if (kind != 0) {
        // After the region list the place is sent only if the host answers with a definite false;
        // no answer and an existing map selection both suppress it.
        const std::optional<bool> mapSelection = m_host.HotelsGridHasMapPlaceSelection();
        if (!mapSelection || *mapSelection)
            return {};
    }
    if (!m_state.strPendingIffPlace.IsEmpty()) {
        SetSwitch(kSwitchFollowThrough, true);
        return L"&IFFOrt=" + EscapedParamList(m_state.strPendingIffPlace, L';');
    }
    CString place = m_form.GetText(BarId::Place);
    // An "IFF:" list returns before the profile write, so "HO" keeps the last place name that was
    // typed in plain form.
    if (HasPrefix(place, L"IFF:", L"iff:")) {
        CString places = place.Mid(4);
        places.TrimRight();
        return L"&IFFOrt=" + EscapedParamList(places, L';');
    }
    place.TrimRight();
    m_host.WriteProfileString(L"HO", place);
    if (place.IsEmpty())
        return {};
    return L"&s_ort=" + EscapedParam(place);
}

CString CSearchParamsBuilder::StarsItem()
{
    if (IsHolidayHomes())
        return {};
    // The selected index is itself the minimum number of stars: index 3 gives "&sterne=3;100".
    // Index 0 and no selection set no limit.
    const int stars = m_form.GetSelection(BarId::Stars);
    m_host.WriteProfileInt(L"STAR", stars);
    return stars >= 1 ? FormatInt(L"&sterne=%d;100", stars) : CString();
}

CString CSearchParamsBuilder::BoardItem(const std::optional<SOffersGridFilters>& grid)
{
    const bool holidayHomes = IsHolidayHomes();
    // A grid value of -1 means that no board filter is set there. When one is set, the method
    // returns before the profile write, so the board saved from the form is not replaced by a grid
    // choice.
    if (!holidayHomes && grid && grid->nBoardBit != -1) {
        CString item;
        item.Format(L"&verpflegung_bit=%d;100;%d", grid->nBoardBit, grid->nBoardBit);
        return item;
    }
    // Entry 0 expresses no wish, so codes start one below the index: entry 3 gives
    // "&verpflegung=2;100".
    const int board = m_form.GetSelection(BarId::Board);
    m_host.WriteProfileInt(holidayHomes ? L"FWOA" : L"VP", board);
    if (board <= 0)
        return {};
    // For holiday homes the list holds the object type.
    return FormatInt(holidayHomes ? L"&zimmer=%d;100" : L"&verpflegung=%d;100", board - 1);
}

CString CSearchParamsBuilder::RoomItems(const std::optional<SOffersGridFilters>& grid)
{
    const bool holidayHomes = IsHolidayHomes();
    // The sea view wish is kept apart from the room choice because it must be merged into
    // whichever "&zfilter=" is sent; holiday homes do not use it.
    const DWORD seaView = !holidayHomes && m_form.IsChecked(BarId::FeatureSeaView) ? kRoomSeaView : 0;
    auto roomFilter = [](DWORD bits) { return FormatInt(L"&zfilter=%d", static_cast<int>(bits)); };
    if (!holidayHomes && grid && grid->nRoomBits != -1)
        return roomFilter(static_cast<DWORD>(grid->nRoomBits) | seaView);

    const int room = m_form.GetSelection(BarId::Room);
    m_host.WriteProfileInt(holidayHomes ? L"FWSZ" : L"ZI", room);
    if (holidayHomes)  // the list holds the number of bedrooms
        return room > 0 ? FormatInt(L"&typ=0;100;%d", room) : CString();
    // Entries 1 to 8 map to the table through index - 1, so entry 1 gives "&zimmer=5;100". The sea
    // view then needs a "&zfilter=" item of its own, since the code has no room for it.
    if (room >= 1 && room <= static_cast<int>(kRoomCodes.size())) {
        CString items = FormatInt(L"&zimmer=%d;100", kRoomCodes[static_cast<std::size_t>(room - 1)]);
        if (seaView != 0)
            items += roomFilter(seaView);
        return items;
    }
    // Room kind and sea view share one bit word here: 0x4000 | 0x100000 is sent as
    // "&zfilter=1064960".
    if (room == kRoomListHolidayHouse)
        return roomFilter(kRoomHolidayHouse | seaView);
    if (room == kRoomListHolidayFlat)
        return roomFilter(kRoomHolidayFlat | seaView);
    return seaView != 0 ? roomFilter(seaView) : CString();
}

CString CSearchParamsBuilder::AttributeItems(int kind)
{
    const SHotelAttributeWords& words = m_state.attributes;
    CString items;
    // Only the region and hotel lists send attributes, but the words are saved for each kind that
    // gets here.
    if (kind == 0 || kind == 1) {
        if (!IsHolidayHomes() && words.nAktiveAttribs > 0) {
            // Works on copies, because the bits taken out below must remain in the state and in
            // the profile.
            DWORD hotel = words.nHotelBit;
            DWORD hotel2 = words.nHotelBit2;
            DWORD hotel3 = words.nHotelBit3;
            DWORD well1 = words.nWellBit1;
            // Moves one bit from a word into a named item, so that the server does not get the
            // same wish twice. With nHotelBit 0x100001 the result is "&familie_kinder=0;100" and,
            // from what remains, "&HotelBit=1".
            auto takeOut = [&items](DWORD& word, DWORD bit, const wchar_t* item) {
                if ((word & bit) != 0) {
                    items += item;
                    word &= ~bit;
                }
            };
            takeOut(hotel, kAttributeFamily, L"&familie_kinder=0;100");
            takeOut(hotel3, kAttributeBeach, L"&strand=0;100");
            takeOut(hotel2, kAttributeWellness, L"&wellness=0;100");
            takeOut(well1, kAttributeSports, L"&sportmoeglichkeiten=0;100");
            // Has to be built after the takeOut calls, since it copies the words by value. The
            // query's numbering of the hotel words is one behind the members': nHotelBit2 goes out
            // as "&HotelBit1=" and nHotelBit3 as "&HotelBit2=".
            const std::array<std::pair<const wchar_t*, DWORD>, 8> remaining = {{
                {L"&HotelBit=%d", hotel},
                {L"&HotelBit1=%d", hotel2},
                {L"&HotelBit2=%d", hotel3},
                {L"&WellBit1=%d", well1},
                {L"&WellBit2=%d", words.nWellBit2},
                {L"&WellBit3=%d", words.nWellBit3},
                {L"&WellBit4=%d", words.nWellBit4},
                {L"&WellBit5=%d", words.nWellBit5},
            }};
            for (const auto& [format, word] : remaining) {
                if (static_cast<int>(word) > 0)
                    items += FormatInt(format, static_cast<int>(word));
            }
        } else if (IsHolidayHomes() && words.nAktiveAttribsFewo > 0) {
            items += FormatInt(L"&HotelBit=%d", static_cast<int>(words.nObjektBit));
        }
    }
    // The words as chosen, so that the form comes back with them.
    const std::array<std::pair<const wchar_t*, int>, 11> stored = {{
        {L"HB", static_cast<int>(words.nHotelBit)},
        {L"HB2", static_cast<int>(words.nHotelBit2)},
        {L"HB3", static_cast<int>(words.nHotelBit3)},
        {L"WB1", static_cast<int>(words.nWellBit1)},
        {L"WB2", static_cast<int>(words.nWellBit2)},
        {L"WB3", static_cast<int>(words.nWellBit3)},
        {L"WB4", static_cast<int>(words.nWellBit4)},
        {L"WB5", static_cast<int>(words.nWellBit5)},
        {L"AKA", words.nAktiveAttribs},
        {L"OB", static_cast<int>(words.nObjektBit)},
        {L"AKAFEWO", words.nAktiveAttribsFewo},
    }};
    for (const auto& [name, value] : stored)
        m_host.WriteProfileInt(name, value);
    return items;
}

CString CSearchParamsBuilder::PriceItem()
{
    const CString price = m_form.GetText(BarId::Price);
    m_host.WriteProfileString(L"PREIS2", price);
    // An empty field and a plain "0" both mean no price limit. The text is saved beforehand, so
    // clearing the field clears the saved limit too.
    if (price.IsEmpty() || price.Std() == L"0")
        return {};
    // The agent types the limit in the agency's currency; the server wants its own.
    const CString value = m_env.dPriceFactor > 0 ? ConvertPriceText(price, m_env.dPriceFactor, true) : price;
    return L"&preis=8;100;" + EscapedParam(value);
}

// The first source that applies wins: grid filter, operators passed by the caller, the typed
// field, the operator set boxes, and finally the travel type alone. Returns false without a model
// or when the model cannot build the query, which BuildParams turns into "-1".
bool CSearchParamsBuilder::OperatorItems(
    const std::optional<SOffersGridFilters>& grid, const CString& operatorText, CString& out)
{
    const int port = m_state.nPort;
    CVASelection selection;
    if (grid && !grid->strTourOperators.IsEmpty()) {
        selection = CVASelection::ExactCodes(port, grid->strTourOperators);
    } else if (!operatorText.IsEmpty()) {
        selection = CVASelection::ExactCodes(port, operatorText);
    } else if (m_form.IsShown(BarId::TourOperators)) {
        CString typed = m_form.GetText(BarId::TourOperators);
        m_host.WriteProfileString(L"VA", typed);
        // The profile has the text as typed; only the query gets the normalised list. "abc,
        // def+ghi" becomes "ABC;DEF;GHI", because the comma and the blank first give two
        // semicolons that are then collapsed.
        typed.TrimRight();
        typed = JoinedList(typed, L",+ |", L';');
        typed.MakeUpper();
        selection = CVASelection::TypedCodes(
            port, typed, !m_form.IsChecked(BarId::ToggleXva), !m_form.IsChecked(BarId::ToggleVaMix));
    } else if ((m_env.dwSwitches2 & kSwitch2OperatorSets) != 0 &&
        (port == TravelCode::HotelOnly || port == TravelCode::PackageAndLastMinute)) {
        selection = CVASelection::OperatorSets(port, m_form.IsChecked(BarId::OperatorSet1),
            m_form.IsChecked(BarId::OperatorSet2), m_form.IsChecked(BarId::OperatorSet3));
    } else {
        selection = CVASelection::TravelType(port);
    }
    return m_env.vaModel != nullptr && m_env.vaModel->BuildQuery(selection, out);
}

CString CSearchParamsBuilder::DestinationItems(int kind, const std::optional<SOffersGridFilters>& grid)
{
    const int port = m_state.nPort;
    if (port == TravelCode::HotelOnly || port == TravelCode::HolidayHomes || port == TravelCode::Cruise) {
        // Item data above 1 is a region, and only kind 0 sends it. With no selection the data is 0
        // and no destination item is added.
        const INT_PTR region = m_form.GetSelectedData(BarId::Region);
        if (region > 1)
            return kind == 0 ? FormatInt(L"&reiseziel=%d;100", static_cast<int>(region)) : CString();
        // Entry 1 stands for "the destination airports typed".
        return region == 1 ? GetDestAirportParam(kind) : CString();
    }
    return DepartureItem(grid) + GetDestAirportParam(kind);
}

CString CSearchParamsBuilder::DepartureItem(const std::optional<SOffersGridFilters>& grid)
{
    if (grid && !grid->strDepartureAirport.IsEmpty())
        return L"&abflughafen=" + EscapedParamList(grid->strDepartureAirport, L',') + L";100";
    CString departure = m_form.GetText(BarId::DepartureAirports);
    departure.TrimRight();
    // The comma is the target here and not in the list of separators: "MUC; FRA" becomes
    // "MUC,FRA".
    departure = JoinedList(departure, L";+ |", L',');
    m_host.WriteProfileString(L"AH", departure);
    if (departure.IsEmpty())
        return {};
    // Postal codes: German ones are typed bare, others with their country ("A-1010").
    const bool startsWithDigit = departure[0] >= L'0' && departure[0] <= L'9';
    // Runs after the profile write, so the field comes back without the added country. A bare
    // "10115" becomes "D-10115" and, having a hyphen, is sent as "&plz=D-10115;10"; "MUC" has none
    // and stays an airport.
    if (startsWithDigit && departure.Find(L'-') == -1)
        departure = L"D-" + departure;
    if (departure.Find(L'-') != -1)
        return L"&plz=" + EscapedParam(departure) + L";10";
    return L"&abflughafen=" + EscapedParamList(departure, L',') + L";100";
}

// Adds the travel dates to params and returns true, or replaces params with a refusal code and
// returns false. Two dates give "&termin=X;100&ruecktermin=Y;100"; a single one gets ";1" appended
// as a further part of its item. That suffix only lands correctly while the date item is the last
// thing in params.
bool CSearchParamsBuilder::AppendDates(const std::optional<SOffersGridFilters>& grid, CString& params)
{
    const bool fromGrid = grid && !grid->strDate.IsEmpty();
    CString departureText;
    // The grid shows one departure date, which stands for the whole range: the form's return date
    // is then saved but not used.
    if (fromGrid) {
        departureText = grid->strDate;
        departureText.Remove(L'.');
    } else {
        departureText = m_form.GetText(BarId::DateHin);
        m_host.WriteProfileString(L"DATE_HIN", departureText);
    }
    std::optional<std::time_t> departure;
    if (!departureText.IsEmpty()) {
        const SDate date = ReadDate(departureText);
        if (!date.time) {
            params = date.refusal;
            return false;
        }
        departure = date.time;
        params += FormatInt(L"&termin=%d;100", Low32(*departure));
    }

    const CString returnText = m_form.GetText(BarId::DateRue);
    m_host.WriteProfileString(L"DATE_RUE", returnText);
    std::optional<std::time_t> returnTime;
    bool returnTypedAsDate = false;
    // Without either date nothing is added, and the later checks have nothing to compare.
    if (fromGrid || returnText.IsEmpty()) {
        // No latest return: the departure is the only date of the search.
        if (params.Find(L"&termin=") != -1)
            params += L";1";
    } else {
        // One or two characters are too short for a date. "7" puts the return 7 * 86400 = 604800
        // seconds after the departure, or after the current moment if no departure is given.
        if (returnText.GetLength() <= 2) {
            // A number of days, counted from the departure or from now.
            const std::time_t days = ReadLeadingInt(returnText.Std());
            returnTime = departure.value_or(m_env.now) + days * kSecondsPerDay;
        } else {
            const SDate date = ReadDate(returnText);
            if (!date.time) {
                params = date.refusal;
                return false;
            }
            returnTime = date.time;
            returnTypedAsDate = true;
        }
        params += FormatInt(L"&ruecktermin=%d;100", Low32(*returnTime));
        if (params.Find(L"&termin=") == -1)
            params += L";1";
    }

    const int port = m_state.nPort;
    // Equal times pass, so a return on the day of departure is allowed. The text of the message
    // depends on whether the travel type is a stay or includes a journey.
    if (departure && returnTime && *departure > *returnTime) {
        const bool stay = port == TravelCode::HotelOnly || port == TravelCode::HolidayHomes;
        m_host.ShowMessage(stay ? IDS_DATE_CHECK_DEPARTURE_ORDER : IDS_DATE_CHECK_FLIGHT_ORDER);
        params = L"-2";
        return false;
    }
    // Dates are days: a departure today is not in the past.
    const std::time_t today = StartOfToday();
    const bool pastDeparture = departure && !returnTime && *departure < today;
    // A return given as a number of days is left out of this check, because it is counted from now
    // and not from a date the agent typed.
    const bool pastReturn = !departure && returnTypedAsDate && *returnTime < today;
    if (pastDeparture || pastReturn) {
        m_host.ShowMessage(IDS_DATE_CHECK_PAST);
        params = L"-2";
        return false;
    }
    return true;
}

// Gives either the local midnight of the date or the code that the caller returns in place of the
// whole query: "-2" for a date the parser rejects, after showing the parser's message if there is
// one, and "-1" otherwise.
CSearchParamsBuilder::SDate CSearchParamsBuilder::ReadDate(CString text)
{
    std::tm date{};
    UINT messageId = 0;
    const int result = ParseDateInput(date, text, true, Today(), &messageId);
    if (result == DATE_INPUT_VALID)
        return {LocalMidnight(date), {}};
    if (result == DATE_INPUT_INVALID) {
        if (messageId != 0)
            m_host.ShowMessage(messageId);
        return {std::nullopt, L"-2"};
    }
    // Too short, and anything the parser may answer beyond its documented results.
    return {std::nullopt, L"-1"};
}

std::tm CSearchParamsBuilder::Today() const
{
    std::tm today{};
    localtime_r(&m_env.now, &today);
    return today;
}

std::time_t CSearchParamsBuilder::StartOfToday() const
{
    return LocalMidnight(Today());
}

// Reads the text behind the "?" as fields: 0 operator, 1 to 3 parts of the service, 4 date, 5
// duration, 6 persons, 7 departure airports. Nothing is saved to the profile, and apart from the
// travel type the form and state do not influence the query.
CString CSearchParamsBuilder::GetQuickQueryParams(const CString& query)
{
    auto field = [&query](int index) { return Field(query, index, L';'); };

    // Without persons the search has nobody to price for.
    CString persons = field(6);
    // "25,25," loses its last comma, becomes "25;25" and then gets its closing ";". This is the
    // form BuildPersons produces, so a later hand-over can compare the two texts.
    if (persons.Std().ends_with(L','))
        persons.Truncate(persons.GetLength() - 1);
    persons.Replace(L',', L';');
    if (persons.IsEmpty())
        return L"-1";
    if (!persons.Std().ends_with(L';'))
        persons += L';';

    CString params;
    if (m_env.vaModel == nullptr ||
        !m_env.vaModel->BuildQuery(CVASelection::ExactCodes(m_state.nPort, field(0)), params))
        return L"-1";

    // Only the part before the first blank is sent. It goes out ahead of field 1, so the item's
    // order differs from that of the typed text.
    CString service = field(2);
    if (const int blank = service.Find(L' '); blank != -1)
        service = service.Left(blank);
    params += L"&sleistung=" + EscapedParam(service) + L";" + EscapedParam(field(1)) + L";;" + EscapedParam(field(3));

    CString dateText = field(4);
    dateText.Remove(L'.');
    if (!dateText.IsEmpty()) {
        const SDate date = ReadDate(dateText);
        if (!date.time)
            return date.refusal;
        params += FormatInt(L"&termin=%d;100;1", Low32(*date.time));
    }
    params += L"&dauer=6;100;" + EscapedParam(field(5));
    params += L"&personen=" + EscapedParamList(persons, L';');
    // Stored only once the operator and date have been accepted, so a refused quick query leaves
    // the persons of the last search in place.
    m_state.strLastPersons = L"personen=" + persons;
    params += L"&abflughafen=" + EscapedParamList(field(7), L',') + L";100";
    return params;
}

CString CSearchParamsBuilder::GetTagRegionFilter()
{
    return TagFilter(0, false);
}

CString CSearchParamsBuilder::GetTagHotelFilter(int regionId)
{
    return TagFilter(regionId, true);
}

// Asks the host for the ids that carry the chosen tags and joins them into a filter. Ids 5 and 9
// give "&IFFFilter=;5;9" for the hotel list and "&udfregionen=vrdummy|5,9" for the region list.
// The switch ends up set exactly when ids are returned.
CString CSearchParamsBuilder::TagFilter(int regionId, bool hotelList)
{
    const bool hotelTags = !m_state.selectedHotelTags.empty();
    const bool agencyTag = m_state.selectedAgencyTag != 0;
    if (!hotelTags && !agencyTag) {
        SetSwitch(kSwitchTagFilter, false);
        return {};
    }
    auto sorted = [](std::vector<DWORD> ids) {
        // std::set_intersection needs sorted ranges, and removing duplicates keeps an id from
        // being sent twice.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    std::vector<DWORD> hotelHits, agencyHits, ids;
    if (hotelTags)
        hotelHits = sorted(m_host.FindHotelTagHits(m_state.selectedHotelTags, regionId));
    if (agencyTag)
        agencyHits = sorted(m_host.FindAgencyTagHits(m_state.selectedAgencyTag, regionId));
    // With both kinds of tag an id must be in both lists: {3, 5, 9} and {5, 9, 12} leave 5 and 9.
    if (hotelTags && agencyTag)
        std::set_intersection(
            hotelHits.begin(), hotelHits.end(), agencyHits.begin(), agencyHits.end(), std::back_inserter(ids));
    else
        ids = hotelTags ? hotelHits : agencyHits;

    // No hits remove the filter instead of stopping the search: the selection is forgotten, the
    // agent is told, and the query goes on without tags.
    if (ids.empty()) {
        SetSwitch(kSwitchTagFilter, false);
        ForgetTagSelections();
        m_host.ShowMessage(IDS_TAG_FILTER_NO_HITS);
        return {};
    }
    CString filter = hotelList ? L"&IFFFilter=;" : L"&udfregionen=vrdummy|";
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (index != 0)
            filter += hotelList ? L';' : L',';
        filter.AppendFormat(L"%u", static_cast<unsigned>(ids[index]));
    }
    SetSwitch(kSwitchTagFilter, true);
    return filter;
}

// The state is emptied before the host is told, so a host that looks at the selection in its
// callback already finds it cleared.
void CSearchParamsBuilder::ForgetTagSelections()
{
    m_state.selectedHotelTags.clear();
    m_state.selectedAgencyTag = 0;
    if (m_form.Exists(BarId::AgencyTags))
        m_form.SetSelection(BarId::AgencyTags, 0);
    m_host.OnTagSelectionCleared();
}

void CSearchParamsBuilder::SetSwitch(DWORD bit, bool on)
{
    if (on)
        m_env.dwSwitches |= bit;
    else
        m_env.dwSwitches &= ~bit;
}

// Lists the same ages as BuildPersons behind a prefix of the caller's choice, but writes nothing
// to the profile and includes the children for holiday homes too.
CString CSearchParamsBuilder::GetPersonsParam(const CString& prefix, int) const
{
    CString persons = prefix;
    const int adults = m_form.GetSelection(BarId::Adults);
    for (int adult = 0; adult <= adults; ++adult)
        persons += L"25;";
    for (int child = 0; child < static_cast<int>(kChildAgeNames.size()); ++child) {
        const int age = m_form.GetNumber(BarId::ChildAge1 + child);
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}

CString CSearchParamsBuilder::GetDurationParam(int kind, const CString& returnText)
{
    // Asks the host for the grid filters itself, as it does not receive those BuildParams has
    // fetched. A grid duration other than -1 returns at once, leaving the form's fields and the
    // saved durations untouched.
    if (kind == 2 && (m_env.dwFeatures & kFeatureGridFilters) != 0) {
        const std::optional<SOffersGridFilters> grid =
            m_host.GetGridFilters(m_state.nPort == TravelCode::Charter ? 1 : 2);
        if (grid && grid->nDuration != -1)
            return GridDurationItem(grid->nDuration);
    }
    const SDurationRange range =
        ReadDurationRange(m_form.GetNumber(BarId::Duration), m_form.GetNumber(BarId::DurationTo));
    // A corrected range is written back so that the agent sees what is searched; 0 nights is shown
    // as an empty field. The profile gets the corrected values as well.
    if (range.corrected) {
        auto shown = [](UINT nights) { return nights == 0 ? CString() : FormatInt(L"%d", static_cast<int>(nights)); };
        m_form.SetText(BarId::Duration, shown(range.from));
        m_form.SetText(BarId::DurationTo, shown(range.to));
    }
    m_host.WriteProfileInt(L"DAUER", static_cast<int>(range.from));
    m_host.WriteProfileInt(L"DAUERTO", static_cast<int>(range.to));
    return DurationItem(range, returnText);
}

CString CSearchParamsBuilder::GetDestAirportParam(int kind)
{
    // A control that exists but is hidden may still hold old text, which must not reach the query.
    // An absent control passes this test and ends at the empty text below.
    if (m_form.Exists(BarId::DestAirports) && !m_form.IsShown(BarId::DestAirports))
        return {};
    CString airports = m_form.GetText(BarId::DestAirports);
    if (airports.IsEmpty())
        return {};
    airports.Trim();
    airports = JoinedList(airports, L",+ |", L';');
    m_host.WriteProfileString(L"ZF", airports);
    // The airports are saved for each kind, but only the region search sends them.
    if (kind != 0)
        return {};
    return L"&DLC=" + EscapedParamList(airports, L';');
}

// Returns 0 for summer and 1 for winter and sets time to the date the answer rests on. The date of
// the top row comes first, then the departure field, then the return field, and last the current
// day. For a top row "15.06.2025" field 1 is "06", which gives summer.
int CSearchParamsBuilder::GetSeason(std::time_t& time, const CString& topRowDate, std::time_t topRowTime)
{
    if (!topRowDate.IsEmpty()) {
        time = topRowTime;
        return IsSummerMonth(ReadLeadingInt(Field(topRowDate, 1, L'.').Std())) ? 0 : 1;
    }
    CString text = m_form.GetText(BarId::DateHin);
    if (text.IsEmpty())
        text = m_form.GetText(BarId::DateRue);
    if (text.IsEmpty()) {
        // Without a date the season of the booking month: from September on the winter is sold.
        time = m_env.now;
        // tm_mon counts from 0. January and September to December give winter, February to August
        // summer; these limits differ from IsSummerMonth, which judges the month of travel.
        const int month = Today().tm_mon + 1;
        return month == 1 || month >= 9 ? 1 : 0;
    }
    // The field holds "ddmm..." as typed, or "dd.mm.yyyy" once completed.
    text.Remove(L'.');
    // A first reading for text the parser refuses: without its dots "15.06." is "1506", and the
    // two characters from position 2 give month 6. A valid date replaces this month; otherwise it
    // decides the season and time keeps the caller's value.
    int month = ReadLeadingInt(text.Mid(2, 2).Std());
    std::tm date{};
    UINT messageId = 0;
    if (ParseDateInput(date, text, true, Today(), &messageId) == DATE_INPUT_VALID) {
        time = LocalMidnight(date);
        month = date.tm_mon + 1;
    } else if (messageId != 0) {
        m_host.ShowMessage(messageId);
    }
    return IsSummerMonth(month) ? 0 : 1;
}
