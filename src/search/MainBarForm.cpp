/*
 * Drives the controls of the search bar: fills their lists, shows or hides them for the travel
 * type, resets them and moves their values to and from ODDLGDATA. KindOfCode turns a travel code
 * into a kind, and ShowTravelType rebuilds the bar for that kind. LoadForm sets up the package
 * search and ends in ResetForm; GetSearchData and ApplySearchData are the two directions of the
 * full record. The methods share the travel code in m_state and the operator mode bit in m_env.
 * The code text has to change after ShowTravelType, which still needs the old one.
 */
#include "search/MainBarForm.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <vector>

#include "common/AppStrings.h"
#include "search/SearchStateFields.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "search/RegionTable.h"
#include "search/SearchBarIds.h"

namespace {

constexpr int kBoard = BarId::Board;
constexpr int kRoom = BarId::Room;
constexpr int kAdults = BarId::Adults;
constexpr int kStars = BarId::Stars;
// The kind KindOfCode gives the holiday homes; it is also the column of the visibility table in
// ShowByKind.
constexpr int kHolidayHomes = 3;

// The order matches nKinder0 to nKinder3 of the record.
constexpr std::array kChildAges = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
// The position is the bit number in the record's nFlags, so reordering the entries would change
// the meaning of existing records.
constexpr std::array kFeatureChecks = {
    BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness};
// The position is the bit number in nVABit and in the user's operatorSetBits.
constexpr std::array kOperatorSets = {BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3};
constexpr std::array kTagChecks = {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4};

// A list text of the string tables: its entries separated by '|'.
std::vector<CString> SplitList(UINT id)
{
    std::vector<CString> entries;
    const CString text = LoadAppText(id);
    int start = 0;
    // Running up to and including the length keeps empty entries: "A|B" gives two entries, "A|"
    // gives "A" and an empty one, and an empty text gives one empty entry.
    while (start <= text.GetLength()) {
        int end = text.Find(L'|', start);
        if (end < 0)
            end = text.GetLength();
        entries.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return entries;
}

CString Formatted(UINT id, int number)
{
    // The string table text serves as the format and must hold exactly one integer placeholder.
    CString text;
    text.Format(LoadAppText(id).GetString(), number);
    return text;
}

// The first entry of a list: "egal" beside its label, else the list's own caption.
CString NoPreference(const CSearchForm& form, int labelId, UINT captionId)
{
    return LoadAppText(form.Exists(labelId) ? IDS_NO_PREFERENCE : captionId);
}

void SetList(CSearchForm& form, int id, std::vector<CString> items)
{
    // Each entry's data is its own index. The size is taken here because the items are moved away
    // below.
    std::vector<INT_PTR> data(items.size());
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<INT_PTR>(i);
    form.SetItems(id, std::move(items), std::move(data));
}

int ItemCount(const CSearchForm& form, int id)
{
    // A missing control counts as 0 entries. Callers that pass the count minus 1 as a limit then
    // pass -1, and SelectStored falls back.
    const SFormControl* control = form.Find(id);
    return control != nullptr ? static_cast<int>(control->items.size()) : 0;
}

}  // namespace

CMainBarForm::CMainBarForm(
    CSearchForm& form, SSearchBarState& state, SSearchEnvironment& environment, IMainBarFormHost& host)
    : m_form(form)
    , m_state(state)
    , m_env(environment)
    , m_host(host)
{ }

int CMainBarForm::KindOfCode(int code)
{
    // The package codes go first because the subtraction below would give 654 the kind 3 of the
    // holiday homes. 652 gives 1 and 653 gives 2. Other codes can land outside 0..4, as 777 does
    // with 126, so callers have to check the range.
    if (code == TravelCode::LastMinute || code == TravelCode::Package || code == TravelCode::PackageAndLastMinute)
        return 0;
    if (code == TravelCode::HolidayHomes)
        return kHolidayHomes;
    return code - 651;
}

int CMainBarForm::RadioOfCode(int code)
{
    switch (code) {
    case TravelCode::Charter:
        return BarId::RadioCharter;
    case TravelCode::HotelOnly:
        return BarId::RadioHotelOnly;
    case TravelCode::HolidayHomes:
        return BarId::RadioHolidayHomes;
    case TravelCode::CityTrips:
        return BarId::RadioCityTrips;
    // A code without a case of its own selects the package button, so there is a radio button for
    // every code.
    default:
        return BarId::RadioPackage;
    }
}

void CMainBarForm::SetOperatorSetMode(bool on)
{
    // Changes the bit only; showing and hiding the operator controls is left to the caller.
    if (on)
        m_env.dwSwitches2 |= kSwitch2OperatorSetMode;
    else
        m_env.dwSwitches2 &= ~kSwitch2OperatorSetMode;
}

// ---------------------------------------------------------------- lists

void CMainBarForm::FillBoard(int kind)
{
    // The holiday homes use the same list control for the object type. Entry 0 is "no preference"
    // in both cases, so the entries of the string table start at index 1.
    const bool homes = kind == kHolidayHomes;
    std::vector<CString> items{
        NoPreference(m_form, BarId::LabelBoard, homes ? IDS_MAINBAR_OBJECT_TYPE : IDS_MAINBAR_BOARD)};
    for (const CString& entry : SplitList(homes ? IDS_MAINBAR_OBJECT_TYPE_LIST : IDS_MAINBAR_BOARD_LIST))
        items.push_back(entry);
    SetList(m_form, kBoard, std::move(items));
}

void CMainBarForm::FillRoom(int kind)
{
    std::vector<CString> items;
    if (kind == kHolidayHomes) {
        items.push_back(NoPreference(m_form, BarId::LabelRoom, IDS_MAINBAR_BEDROOMS));
        // With "no preference" at 0 the index equals the number of bedrooms.
        for (int bedrooms = 1; bedrooms <= 5; ++bedrooms) {
            CString number;
            number.Format(L"%d", bedrooms);
            items.push_back(number);
        }
    } else {
        items.push_back(NoPreference(m_form, BarId::LabelRoom, IDS_OFFER_INFO_ROOM));
        for (const CString& entry : SplitList(IDS_MAINBAR_ROOM_LIST))
            items.push_back(entry);
        // Kind 2 gets its additional rooms at the end, so the shared rooms keep their indexes and
        // a stored "ZI" means the same room in both lists.
        if (kind == 2) {
            for (const CString& entry : SplitList(IDS_MAINBAR_ROOM_LIST_HOTEL_ONLY))
                items.push_back(entry);
        }
    }
    SetList(m_form, kRoom, std::move(items));
}

void CMainBarForm::FillStars()
{
    std::vector<CString> items{NoPreference(m_form, BarId::LabelStars, IDS_MAINBAR_STARS)};
    // Index 1 asks for at least 3 stars, index 2 for 4 and index 3 for 5.
    for (int stars = 3; stars <= 5; ++stars)
        items.push_back(Formatted(IDS_MAINBAR_MIN_STARS, stars));
    SetList(m_form, kStars, std::move(items));
}

void CMainBarForm::FillAdults(int kind)
{
    // This list has no "no preference" entry: the index is the number of persons minus 1, so index
    // 1 means two. Holiday homes go up to 8 persons, the other kinds up to 4 adults.
    std::vector<CString> items;
    if (kind == kHolidayHomes) {
        items.push_back(LoadAppText(IDS_MAINBAR_ONE_PERSON));
        for (int persons = 2; persons <= 8; ++persons)
            items.push_back(Formatted(IDS_MAINBAR_PERSONS, persons));
    } else {
        items.push_back(Formatted(IDS_MAINBAR_ADULT, 1));
        for (int adults = 2; adults <= 4; ++adults)
            items.push_back(Formatted(IDS_MAINBAR_ADULTS, adults));
    }
    SetList(m_form, kAdults, std::move(items));
}

void CMainBarForm::FillTransfer(DWORD mask)
{
    if (!m_form.Exists(BarId::Transfer))
        return;
    // Kept so that SelectTransferByCode can build the same list again and find the index in it.
    m_transferMask = mask;
    // The combo box object serves as a model only: its entries and its selection are copied into
    // the form.
    CTransferComboBox choice;
    choice.Fill(mask, m_form.Exists(BarId::LabelTransfer));
    std::vector<CString> items;
    std::vector<INT_PTR> data;
    for (const auto& entry : choice.GetEntries()) {
        items.push_back(entry.text);
        data.push_back(static_cast<INT_PTR>(entry.itemData));
    }
    m_form.SetItems(BarId::Transfer, std::move(items), std::move(data));
    m_form.SetSelection(BarId::Transfer, choice.GetSelection());
}

void CMainBarForm::SelectTransferByBit(DWORD bit)
{
    const SFormControl* combo = m_form.Find(BarId::Transfer);
    if (combo == nullptr)
        return;
    // Takes the first entry whose data shares a bit with the wanted one. When none does, as with
    // bit 0, entry 0 is selected; an empty list gets no selection.
    int index = 0;
    for (size_t i = 0; i < combo->itemData.size(); ++i) {
        if ((static_cast<DWORD>(combo->itemData[i]) & bit) != 0) {
            index = static_cast<int>(i);
            break;
        }
    }
    m_form.SetSelection(BarId::Transfer, combo->items.empty() ? -1 : index);
}

void CMainBarForm::SelectTransferByCode(int code)
{
    if (!m_form.Exists(BarId::Transfer))
        return;
    // The form holds only texts and data, so the list is rebuilt from the stored mask to turn the
    // code into an index. That index fits only while the form's list comes from FillTransfer.
    CTransferComboBox choice;
    choice.Fill(m_transferMask, m_form.Exists(BarId::LabelTransfer));
    choice.SelectByCode(code);
    m_form.SetSelection(BarId::Transfer, choice.GetSelection());
}

// Selects the profile's index for the list; a stored index outside 0..validUpTo gives `fallback`.
void CMainBarForm::SelectStored(int id, const wchar_t* key, int fallback, int validUpTo)
{
    int index = m_host.GetProfileInt(key, fallback);
    if (index < 0 || index > validUpTo)
        index = fallback;
    m_form.SetSelection(id, index);
}

// ---------------------------------------------------------------- travel types

int CMainBarForm::ShowTravelType(int kind, bool clicked)
{
    // Returns 0 with nothing changed for a kind outside 0..4, else 1. The check also guards the
    // kind's use as an index in ShowByKind.
    if (kind < 0 || kind > 4)
        return 0;

    // Kinds 2 to 4 are the ones that show the region list. Its entries depend on the kind, so the
    // earlier selection is dropped.
    if (kind >= 2 && m_form.Exists(BarId::Region)) {
        std::vector<CString> items;
        std::vector<INT_PTR> data;
        for (const auto& entry : CRegionTable::Global().GetComboEntries(kind, LoadAppText(IDS_NO_PREFERENCE))) {
            items.push_back(entry.text);
            data.push_back(static_cast<INT_PTR>(entry.itemData));
        }
        m_form.SetItems(BarId::Region, std::move(items), std::move(data));
        m_form.SetSelection(BarId::Region, 0);
    }
    if (m_form.Exists(BarId::Transfer)) {
        // Kind 2 has a transfer choice of its own. The other kinds get the default list, though
        // only kind 0 shows it.
        FillTransfer(kind == 2 ? CTransferComboBox::kHotelOnlyMask : CTransferComboBox::kDefaultMask);
        const bool transferShown = kind == 0 || kind == 2;
        m_form.Show(BarId::Transfer, transferShown);
        m_form.Show(BarId::LabelTransfer, transferShown);
    }

    // The general table comes first; the calls and rules further down change single controls again
    // and would be undone if it ran after them.
    ShowByKind(kind);
    ShowOperatorFields(kind);

    // Lists: the package kinds and the holiday homes keep their selections apart.
    if (kind == kHolidayHomes) {
        // Each selection is saved before its list is refilled, because the index belongs to the
        // old entries. "VP", "ZI" and "ERW" hold the indexes of the ordinary lists, "FWOA", "FWSZ"
        // and "FWREI" those of the holiday homes.
        m_host.WriteProfileInt(L"VP", m_form.GetSelection(kBoard));
        FillBoard(kind);
        SelectStored(kBoard, L"FWOA", 0, ItemCount(m_form, kBoard) - 1);
        m_host.WriteProfileInt(L"ZI", m_form.GetSelection(kRoom));
        FillRoom(kind);
        SelectStored(kRoom, L"FWSZ", 0, ItemCount(m_form, kRoom) - 1);
        m_host.WriteProfileInt(L"ERW", m_form.GetSelection(kAdults));
        FillAdults(kind);
        SelectStored(kAdults, L"FWREI", 0, ItemCount(m_form, kAdults) - 1);
    } else {
        // Asks about the travel type being left, which works only while the code text is still the
        // old one. The lists then hold holiday-home entries, whose indexes must not end up under
        // the ordinary keys.
        if (HolidayHomeCode()) {
            m_host.WriteProfileInt(L"FWOA", m_form.GetSelection(kBoard));
            m_host.WriteProfileInt(L"FWSZ", m_form.GetSelection(kRoom));
            m_host.WriteProfileInt(L"FWREI", m_form.GetSelection(kAdults));
        }
        FillBoard(kind);
        SelectStored(kBoard, L"VP", 0, ItemCount(m_form, kBoard) - 1);
        FillRoom(kind);
        SelectStored(kRoom, L"ZI", 0, ItemCount(m_form, kRoom) - 1);
        FillAdults(kind);
        // The default index 1 is two adults, and 3 is the last of the four entries. A stored 6,
        // for instance, would give 1.
        SelectStored(kAdults, L"ERW", 1, 3);
    }

    ShowTags(kind);
    ShowAttributesButton(kind);

    // For "FR" the room list and the feature checks disappear for holiday homes, though the table
    // shows them. Kind 1 is left out because the table hides them there, and this rule would bring
    // them back.
    if (kind != 1 && m_env.strCountry == L"FR") {
        const bool shown = kind != kHolidayHomes;
        m_form.Show(kRoom, shown);
        for (int id : kFeatureChecks)
            m_form.Show(id, shown);
    }
    // Has to follow ShowAttributesButton, which shows the button for every kind but 1.
    if ((m_env.dwFeatures2 & kFeature1NoAttributes) != 0)
        m_form.Show(BarId::AttributesButton, false);
    if ((m_env.dwFeatures2 & kFeature1NoTransfer) != 0) {
        m_form.Show(BarId::LabelTransfer, false);
        m_form.Show(BarId::Transfer, false);
    }

    // Without the holiday-home feature a click moves on to the hotel-only button, and the host is
    // asked for the click that belongs to it. A change made by the program, as from
    // ApplySearchData, keeps the holiday homes.
    if (clicked && kind == kHolidayHomes && (m_env.dwFeatures & kFeature0HolidayHomes) == 0) {
        m_form.SetChecked(BarId::RadioHolidayHomes, false);
        m_form.SetChecked(BarId::RadioHotelOnly, true);
        m_host.PostHotelOnlyClick();
    }
    return 1;
}

void CMainBarForm::ShowByKind(int kind)
{
    // Shown per kind 0..4.
    struct SRow
    {
        std::vector<int> ids;
        std::array<bool, 5> shown;
    };
    // The columns are the kinds 0 to 4. The stars row, for example, is hidden for kinds 1 and 3. A
    // control in no row keeps its state here.
    static const std::vector<SRow> kRows = {
        {{BarId::Region}, {false, false, true, true, true}},
        {{BarId::DestAirports, BarId::LabelDestAirports}, {true, true, true, false, false}},
        {{BarId::DepartureAirports}, {true, true, false, false, false}},
        {{BarId::TrainToFlight}, {true, false, false, false, false}},
        {{BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness, BarId::Board,
             BarId::LabelBoard, BarId::Room, BarId::LabelRoom, BarId::LabelHotelName, BarId::HotelName, BarId::Place,
             BarId::LabelPlace},
            {true, false, true, true, true}},
        {{BarId::Stars, BarId::LabelStars}, {true, false, true, false, true}},
        {{BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4, BarId::LabelChildAges},
            {true, true, true, false, true}},
    };
    for (const SRow& row : kRows) {
        for (int id : row.ids)
            m_form.Show(id, row.shown[static_cast<size_t>(kind)]);
    }
    // The development fields are only ever shown here; without the switch they stay as they were.
    if ((m_env.dwSwitches & kSwitchDevelopment) != 0) {
        for (int id : {BarId::Freestyle, BarId::LabelFreestyle, BarId::KidManipulation, BarId::LabelKidManipulation})
            m_form.Show(id, true);
    }
}

void CMainBarForm::ShowOperatorFields(int kind)
{
    // With no feature bit set besides kFeature1NoOperatorSets, the operator controls are left
    // exactly as they are.
    if ((m_env.dwFeatures2 & ~kFeature1NoOperatorSets) == 0)
        return;
    // Kinds 1 and 3 show the typed operators even in set mode. The mode bit itself stays, so the
    // sets return with the next kind that has them.
    const bool setsShown = OperatorSetMode() && (kind == 0 || kind == 2 || kind == 4);
    for (int id : kOperatorSets)
        m_form.Show(id, setsShown);
    m_form.Show(BarId::TourOperators, !setsShown);
    m_form.Show(BarId::ToggleVaMix, !setsShown);
    m_form.Show(BarId::ToggleXva, kind == 0 && !OperatorSetMode() && (m_env.dwFeatures2 & kFeature1Xva) != 0);
    // The first set is then checked and locked, so the user cannot clear it.
    if ((m_env.dwFeatures2 & kFeature1FirstSetAlways) != 0) {
        m_form.SetChecked(BarId::OperatorSet1, true);
        m_form.Enable(BarId::OperatorSet1, false);
    }
}

void CMainBarForm::ShowTags(int kind)
{
    const bool packageOrHotel = kind == 0 || kind == 2;
    // Hotel tags need kind 0 or 2 and the feature bit. Button and checks are disabled as well as
    // hidden.
    const bool hotelTags = packageOrHotel && (m_env.dwFeatures2 & kFeature1HotelTags) != 0;
    m_form.Show(BarId::HotelTagButton, hotelTags);
    m_form.Enable(BarId::HotelTagButton, hotelTags);
    for (int id : kTagChecks) {
        m_form.Show(id, hotelTags);
        m_form.Enable(id, hotelTags);
    }
    if (hotelTags)
        m_host.RefreshTagChecks();

    // The host is asked about taggings last, and only when the kind and the feature bit allow
    // agency tags at all.
    const bool agencyTags =
        packageOrHotel && (m_env.dwFeatures2 & kFeature1AgencyTags) != 0 && m_host.AgencyTagsHaveTaggings();
    m_form.Show(BarId::AgencyTags, agencyTags);
    m_form.Enable(BarId::AgencyTags, agencyTags);
}

void CMainBarForm::ShowTagsAgain()
{
    // Works from the numeric code. One that has no kind in 0..4 leaves the tag controls alone.
    const int kind = KindOfCode(m_state.nPort);
    if (kind >= 0 && kind <= 4)
        ShowTags(kind);
}

void CMainBarForm::ShowAttributesButton(int kind)
{
    if (kind == 1) {
        m_form.Show(BarId::AttributesButton, false);
        return;
    }
    const bool homes = kind == kHolidayHomes;
    // Holiday homes count their active attributes separately, so the button can be lit for one
    // travel type and not for the other.
    const int count = homes ? m_state.attributes.nAktiveAttribsFewo : m_state.attributes.nAktiveAttribs;
    if (m_form.Exists(BarId::AttributesButton))
        m_buttonActive[BarId::AttributesButton] = count > 0;
    m_form.SetText(
        BarId::AttributesButton, LoadAppText(homes ? IDS_MAINBAR_OBJECT_ATTRIBUTES : IDS_MAINBAR_HOTEL_ATTRIBUTES));
    m_form.Show(BarId::AttributesButton, true);
    m_form.SetText(BarId::HotelTagButton, LoadAppText(IDS_GRIDVIEW_TAGS));
}

// ---------------------------------------------------------------- operator fields

CMainBarForm::EOperatorLayout CMainBarForm::LayoutControls()
{
    // The result tells the caller which layout was chosen. Without the mode button nothing is
    // touched, not even the mode bit.
    if (!m_form.Exists(BarId::OperatorModeButton))
        return EOperatorLayout::Unchanged;
    // This feature bit rules the sets out: the mode is switched off and the button that would
    // switch it back is hidden.
    if ((m_env.dwFeatures2 & kFeature1NoOperatorSets) != 0) {
        for (int id : kOperatorSets)
            m_form.Show(id, false);
        SetOperatorSetMode(false);
        m_form.Show(BarId::OperatorModeButton, false);
        m_form.Show(BarId::TourOperators, true);
        m_form.Show(BarId::ToggleXva, (m_env.dwFeatures2 & kFeature1Xva) != 0);
        m_form.Show(BarId::ToggleVaMix, true);
        return EOperatorLayout::FreeText;
    }
    m_form.Show(BarId::OperatorModeButton, true);
    // Bit and controls are set directly here, so the outcome does not depend on the mode before
    // the call, as it would with ToggleOperatorMode.
    SetOperatorSetMode(true);
    for (int id : kOperatorSets)
        m_form.Show(id, true);
    m_form.Show(BarId::TourOperators, false);
    m_form.Show(BarId::ToggleXva, false);
    m_form.Show(BarId::ToggleVaMix, false);
    return EOperatorLayout::Sets;
}

void CMainBarForm::UseTypedOperators()
{
    // Does nothing when typed operators are already in use; an unconditional toggle would bring
    // the sets back.
    if (OperatorSetMode())
        ToggleOperatorMode();
}

void CMainBarForm::ToggleOperatorMode()
{
    // Without both controls the call has no effect at all, and the mode bit does not flip either.
    // ApplyDefaultOperatorSets handles that case itself.
    if (!m_form.Exists(BarId::ToggleVaMix) || !m_form.Exists(BarId::OperatorSet1))
        return;
    const bool xva = (m_env.dwFeatures2 & kFeature1Xva) != 0;
    if (OperatorSetMode()) {
        SetOperatorSetMode(false);
        m_form.Show(BarId::TourOperators, true);
        m_form.Show(BarId::ToggleVaMix, true);
        // "655" and "653" do not get the ToggleXva button back when the sets go away.
        if (xva && m_state.strPort != L"655" && m_state.strPort != L"653")
            m_form.Show(BarId::ToggleXva, true);
        for (int id : kOperatorSets)
            m_form.Show(id, false);
    } else {
        SetOperatorSetMode(true);
        m_form.Show(BarId::TourOperators, false);
        m_form.Show(BarId::ToggleVaMix, false);
        if (xva)
            m_form.Show(BarId::ToggleXva, false);
        for (int id : kOperatorSets)
            m_form.Show(id, true);
    }
}

void CMainBarForm::ApplyDefaultOperatorSets()
{
    const SUserDefaults& defaults = m_host.GetUserDefaults();
    // Bit i belongs to set i + 1: the value 5 checks the first and the third set and clears the
    // second.
    for (size_t i = 0; i < kOperatorSets.size(); ++i)
        m_form.SetChecked(kOperatorSets[i], (defaults.operatorSetBits & (1 << i)) != 0);
    // For these two codes only the checks follow the defaults; mode and visibility stay as they
    // are.
    if (m_state.strPort == L"655" || m_state.strPort == L"652")
        return;
    const bool setsMode = defaults.useOperatorSet != 0;
    if (!m_form.Exists(BarId::ToggleVaMix) || !m_form.Exists(BarId::OperatorSet1)) {
        // Nothing to show or hide: the mode alone follows the defaults.
        SetOperatorSetMode(setsMode);
        return;
    }
    // The toggle flips the mode, so start from the opposite of the wanted one.
    SetOperatorSetMode(!setsMode);
    ToggleOperatorMode();
}

// ---------------------------------------------------------------- set-up and reset

void CMainBarForm::LoadForm()
{
    m_form.SetText(BarId::TrainToFlight, LoadAppText(IDS_TRANSFER_TRAIN_TO_FLIGHT));
    m_form.Show(BarId::LabelTransfer, true);
    FillTransfer(CTransferComboBox::kDefaultMask);
    m_form.Show(BarId::Transfer, true);

    // The lists must exist before ResetForm, which selects entries in them by index.
    FillBoard(0);
    FillRoom(0);
    FillStars();
    FillAdults(0);

    m_form.SetChecked(BarId::RadioPackage, true);
    // Both forms of the code are set before the reset, because ResetForm and the methods it calls
    // decide by the code text.
    m_state.nPort = TravelCode::PackageAndLastMinute;
    m_state.strPort = L"654";
    m_basketCount = 0;
    m_form.SetText(BarId::ExtendedHotelSearch, LoadAppText(IDS_MAINBAR_HOTEL_RATING));
    ResetForm();
}

bool CMainBarForm::ResetForm()
{
    // Returns false for the code "777", where only the tags are reset and the web view is
    // reloaded. In every other case the whole form is reset and the result is true.
    m_state.selectedHotelTags.clear();
    m_host.RefreshTagChecks();
    m_form.SetSelection(BarId::AgencyTags, 0);
    m_state.selectedAgencyTag = 0;

    if (m_state.strPort == L"777") {
        m_host.ReloadCurrentWebView();
        return false;
    }

    m_form.SetChecked(BarId::ToggleVaMix, false);
    m_form.SetChecked(BarId::OperatorSet1, (m_env.dwFeatures2 & kFeature1FirstSetAlways) != 0);
    m_form.SetChecked(BarId::OperatorSet2, false);
    m_form.SetChecked(BarId::OperatorSet3, false);

    const DWORD defaultsBits = kSwitchDefaultsStored | kSwitchDefaultsOnReset;
    // Both switches are needed: defaults must be stored and also be wanted on reset.
    const bool withDefaults = (m_env.dwSwitches & defaultsBits) == defaultsBits;
    if (withDefaults) {
        ApplyDefaultOperatorSets();
    } else if ((m_env.dwFeatures2 & kFeature1NoOperatorSets) == 0) {
        // Switching the mode off first makes the toggle end in set mode, whatever was set before,
        // and brings the controls along.
        SetOperatorSetMode(false);
        ToggleOperatorMode();
    }

    m_state.strLastPersons.Empty();
    m_env.dwSwitches &= ~kSwitchFollowThrough;
    // A pending hotel survives the reset when its request asks for that; otherwise the hotel, its
    // name and the pending requests go together.
    if ((m_host.GetPendingRequests() & kPendingKeepIffHotel) == 0) {
        m_state.nPendingIffHotel = 0;
        m_state.strPendingIffHotelName.Empty();
        m_host.ClearPendingRequests();
    }
    if ((m_env.dwSwitches & kSwitchShowNews) != 0) {
        // The switch is cleared before the news is shown, so the next reset does not show it
        // again.
        m_env.dwSwitches &= ~kSwitchShowNews;
        m_host.ShowNews(CString());
    }

    m_state.strPendingDestination.Empty();
    m_state.strPendingIffFilter.Empty();
    m_state.strPendingIffPlace.Empty();
    if (!m_state.erwHotelSuche.IsEmpty()) {
        m_state.erwHotelSuche.Reset();
        if (m_form.Exists(BarId::ExtendedHotelSearch))
            m_buttonActive[BarId::ExtendedHotelSearch] = false;
    }

    for (int id : kChildAges)
        m_form.SetText(id, L"0");
    m_form.SetText(BarId::HotelName, CString());
    // Stays null without defaults on reset; the steps below then write empty values instead.
    const SUserDefaults* defaults = withDefaults ? &m_host.GetUserDefaults() : nullptr;
    m_form.SetText(BarId::TourOperators, defaults != nullptr ? defaults->tourOperator : CString());
    m_form.SetText(BarId::DateHin, CString());
    m_form.SetText(BarId::DateRue, CString());
    m_form.SetText(BarId::Place, CString());

    // Runs before the default values, which touch text fields only, so neither step overwrites the
    // other.
    ResetLists();
    ApplyDefaultValues(defaults != nullptr ? *defaults : SUserDefaults{});

    for (int id : kFeatureChecks)
        m_form.SetChecked(id, false);
    m_form.SetChecked(BarId::AttributesActive, false);
    // Neutral values first; with defaults the transfer type and the train check are set again
    // further down.
    m_form.SetSelection(BarId::Transfer, 0);
    if (m_form.Exists(BarId::AttributesButton))
        m_buttonActive[BarId::AttributesButton] = false;
    m_form.SetChecked(BarId::TrainToFlight, false);
    m_state.attributes = SHotelAttributeWords{};

    ResetGrids();

    if (defaults != nullptr) {
        SelectTransferByCode(defaults->transferType);
        m_form.SetChecked(BarId::TrainToFlight, defaults->zzf);
        if ((m_env.dwFeatures2 & kFeature1Xva) != 0) {
            const bool hotelOrHomes = m_state.strPort == L"653" || m_state.strPort == L"655";
            // The button belongs to typed operators, so it is hidden when the defaults use the
            // sets, and for "653" and "655".
            m_form.Show(BarId::ToggleXva, !hotelOrHomes && defaults->useOperatorSet == 0);
            // The check has the opposite sense of the stored value: xvaGreen set means unchecked.
            m_form.SetChecked(BarId::ToggleXva, !defaults->xvaGreen);
        }
    } else {
        m_form.SetChecked(BarId::ToggleXva, false);
    }

    // Comes last, so that the context is published when form, state and grids are already reset.
    m_host.PublishSearchContext(1);
    return true;
}

void CMainBarForm::ResetLists()
{
    // Selection and profile are reset together; otherwise ShowTravelType would bring the old index
    // back from the profile. The keys depend on which entries the lists hold, and those of the
    // other group keep their values.
    const bool homes = HolidayHomeCode();
    m_form.SetSelection(kBoard, 0);
    m_host.WriteProfileInt(homes ? L"FWOA" : L"VP", 0);
    m_form.SetSelection(kRoom, 0);
    m_host.WriteProfileInt(homes ? L"FWSZ" : L"ZI", 0);
    // Index 1 is two persons in both versions of the list.
    m_form.SetSelection(kAdults, 1);
    m_host.WriteProfileInt(homes ? L"FWREI" : L"ERW", 1);
    m_form.SetSelection(BarId::Region, 0);
    m_form.SetSelection(kStars, 0);
}

void CMainBarForm::SetNumberOrEmpty(int id, int value)
{
    CString text;
    // Zero and negative numbers leave the field empty, so "not given" never shows as "0".
    if (value > 0)
        text.Format(L"%d", value);
    m_form.SetText(id, text);
}

// Price, durations and airports of the default search (all empty without one).
void CMainBarForm::ApplyDefaultValues(const SUserDefaults& defaults)
{
    SetNumberOrEmpty(BarId::Price, defaults.price);
    SetNumberOrEmpty(BarId::Duration, defaults.duration);
    SetNumberOrEmpty(BarId::DurationTo, defaults.durationTo);
    m_form.SetText(BarId::DepartureAirports, defaults.departureAirport);
    m_form.SetText(BarId::DestAirports, defaults.destinationAirport);
}

void CMainBarForm::ResetGrids()
{
    // The selected offer, hotel and region are cleared even when there is no frame yet; only the
    // grids need one.
    m_state.strSelectedOffer.Empty();
    m_state.strCountryRef.Empty();
    m_state.strSelectedHotel.Empty();
    m_state.strSelectedRegion.Empty();
    if (m_frame == nullptr)
        return;
    // Grids 0 to 2 are regions, hotels and offers, as the views below show. One that is missing is
    // skipped.
    for (int kind = 0; kind <= 2; ++kind) {
        if (ISearchResultGrid* grid = m_frame->GetResultGrid(kind))
            grid->ClearGrid();
    }
    if (ISearchGridView* offers = m_frame->GetResultGridView(2, false))
        offers->SetHeaderState(0, CString());
    // The region header has a state of its own for holiday homes, 3 instead of 1.
    if (ISearchGridView* regions = m_frame->GetResultGridView(0, false))
        regions->SetHeaderState(HolidayHomeCode() ? 3 : 1, CString());
    if (ISearchGridView* hotels = m_frame->GetResultGridView(1, false)) {
        // Mode 0 takes the rating and hotel tabs away; a new customer starts with an empty
        // vacancy list (the charter bar keeps its own).
        hotels->SetHeaderState(0, CString());
        if (m_state.strPort != L"652")
            hotels->ClearVacancyList();
    }
}

void CMainBarForm::ApplyUserDefaults()
{
    // Overwrites only the fields that have a default; dates, lists and ages stay as the user left
    // them.
    const SUserDefaults& defaults = m_host.GetUserDefaults();
    m_form.SetText(BarId::TourOperators, defaults.tourOperator);
    ApplyDefaultValues(defaults);
    m_form.SetChecked(BarId::TrainToFlight, defaults.zzf);
    SelectTransferByCode(defaults.transferType);
    if ((m_env.dwFeatures2 & kFeature1Xva) != 0) {
        m_form.Show(BarId::ToggleXva, true);
        m_form.SetChecked(BarId::ToggleXva, !defaults.xvaGreen);
    }
    // Has to come last: when the defaults use the sets, switching to them hides the ToggleXva
    // button that was shown above.
    ApplyDefaultOperatorSets();
}

// ---------------------------------------------------------------- form and record

void CMainBarForm::GetDlgData(ODDLGDATA& data)
{
    data.nKinder0 = m_form.GetNumber(BarId::ChildAge1);
    data.nKinder1 = m_form.GetNumber(BarId::ChildAge2);
    data.nKinder2 = m_form.GetNumber(BarId::ChildAge3);
    data.nKinder3 = m_form.GetNumber(BarId::ChildAge4);
    if (HolidayHomeCode()) {
        // The flight-only bar has no persons list: it gets the adults kept for the other kinds.
        m_host.WriteProfileInt(L"FWREI", m_form.GetSelection(kAdults));
        // The person list holds holiday-home entries at this point, and its index would not fit
        // the ordinary adults list. 1 stands for two adults when nothing is stored.
        data.nErw = m_host.GetProfileInt(L"ERW", 1);
    } else {
        data.nErw = m_form.GetSelection(kAdults);
    }
    data.SetDateHin(m_form.GetText(BarId::DateHin));
    data.SetDateRue(m_form.GetText(BarId::DateRue));
    data.nDauer = m_form.GetNumber(BarId::Duration);
    data.nDauerTo = m_form.GetNumber(BarId::DurationTo);
    data.strPreis = m_form.GetText(BarId::Price);
    data.strAb = m_form.GetText(BarId::DepartureAirports);
    data.strZiel = m_form.GetText(BarId::DestAirports);
    // While the operator field is hidden its text is not in use, so the record keeps the operators
    // it already has.
    if (m_form.IsShown(BarId::TourOperators))
        data.SetVA(m_form.GetText(BarId::TourOperators));
}

void CMainBarForm::SetDlgData(const ODDLGDATA& data)
{
    const std::array ages = {data.nKinder0, data.nKinder1, data.nKinder2, data.nKinder3};
    for (size_t i = 0; i < kChildAges.size(); ++i) {
        CString age;
        age.Format(L"%d", ages[i]);
        m_form.SetText(kChildAges[i], age);
    }
    // The record holds a list index, not a head count: 1 selects two persons.
    m_form.SetSelection(kAdults, data.nErw);
    m_form.SetText(BarId::DateHin, data.strDateHin.Str());
    m_form.SetText(BarId::DateRue, data.strDateRue.Str());
    SetNumberOrEmpty(BarId::Duration, data.nDauer);
    SetNumberOrEmpty(BarId::DurationTo, data.nDauerTo);
    m_form.SetText(BarId::Price, data.strPreis.Str());
    m_form.SetText(BarId::DepartureAirports, data.strAb);
    m_form.SetText(BarId::DestAirports, data.strZiel);
}

void CMainBarForm::GetSearchData(ODDLGDATA& data) const
{
    // The caller has to enter the travel code first; a record without one is left untouched.
    if (data.strVRort.IsEmpty())
        return;
    data.nStars = m_form.GetSelection(kStars);
    data.nZimmer = m_form.GetSelection(kRoom);
    data.nVerpf = m_form.GetSelection(kBoard);
    data.nErw = m_form.GetSelection(kAdults);
    data.nKinder0 = m_form.GetNumber(BarId::ChildAge1);
    data.nKinder1 = m_form.GetNumber(BarId::ChildAge2);
    data.nKinder2 = m_form.GetNumber(BarId::ChildAge3);
    data.nKinder3 = m_form.GetNumber(BarId::ChildAge4);
    // Family is bit 0 and sea view bit 2, so both together give 5.
    data.nFlags = 0;
    for (size_t i = 0; i < kFeatureChecks.size(); ++i) {
        if (m_form.IsChecked(kFeatureChecks[i]))
            data.nFlags |= 1 << i;
    }
    data.nWAttribute = m_form.IsChecked(BarId::AttributesActive) ? 1 : 0;
    data.nWKorbCount = m_basketCount;

    data.nSelTransfer = static_cast<int>(m_form.GetSelectedData(BarId::Transfer));
    // The train shares the number with the transfer type as bit 0x8; ApplySearchData separates the
    // two again.
    if (m_form.IsChecked(BarId::TrainToFlight))
        data.nSelTransfer |= 0x8;

    // Bits 0 to 2 are the operator sets, 0x8 the set mode, 0x10 ToggleVaMix and 0x20 ToggleXva.
    // The first and third set in set mode give 1 + 4 + 8 = 13.
    data.nVABit = 0;
    for (size_t i = 0; i < kOperatorSets.size(); ++i) {
        if (m_form.IsChecked(kOperatorSets[i]))
            data.nVABit |= 1 << i;
    }
    if (m_form.IsChecked(BarId::ToggleVaMix))
        data.nVABit |= 0x10;
    if (m_form.IsChecked(BarId::ToggleXva))
        data.nVABit |= 0x20;
    // The mode stays as it is: reading a form must not change what the bar shows.
    if (OperatorSetMode() && m_state.strPort != L"655")
        data.nVABit |= 0x8;

    data.SetDateHin(m_form.GetText(BarId::DateHin));
    data.SetDateRue(m_form.GetText(BarId::DateRue));
    data.SetVA(m_form.GetText(BarId::TourOperators));
    data.strPreis = m_form.GetText(BarId::Price);
    data.nDauer = m_form.GetNumber(BarId::Duration);
    data.nDauerTo = m_form.GetNumber(BarId::DurationTo);
    data.strAb = m_form.GetText(BarId::DepartureAirports);
    data.strZiel = m_form.GetText(BarId::DestAirports);
    data.strHot = m_form.GetText(BarId::HotelName);
    data.strOrt = m_form.GetText(BarId::Place);
    // What no control holds is taken from the shared state.
    CopySearchStateTo(data, m_state);
}

void CMainBarForm::ApplySearchData(const ODDLGDATA& data)
{
    // A record without a travel code changes nothing on the form.
    if (data.strVRort.IsEmpty())
        return;
    // A text that is not a number gives 0. ShowTravelType refuses the kind that results, so the
    // lists keep their entries while the fields below are still filled.
    const int code = static_cast<int>(std::wcstol(data.strVRort.GetString(), nullptr, 10));
    // The rules of the travel-type change read the old code text; the new one follows below.
    ShowTravelType(KindOfCode(code), false);

    const std::array ages = {data.nKinder0, data.nKinder1, data.nKinder2, data.nKinder3};
    for (size_t i = 0; i < kChildAges.size(); ++i) {
        CString age;
        age.Format(L"%d", ages[i]);
        m_form.SetText(kChildAges[i], age);
    }
    // The train bit is taken out before the search, so that only the transfer type decides which
    // entry matches.
    SelectTransferByBit(static_cast<DWORD>(data.nSelTransfer) & ~0x8u);
    m_form.SetChecked(BarId::TrainToFlight, (data.nSelTransfer & 0x8) != 0);
    for (size_t i = 0; i < kOperatorSets.size(); ++i)
        m_form.SetChecked(kOperatorSets[i], (data.nVABit & (1 << i)) != 0);
    SetOperatorSetMode((data.nVABit & 0x8) == 0);
    ToggleOperatorMode();
    m_form.SetChecked(BarId::ToggleVaMix, (data.nVABit & 0x10) != 0);
    if ((m_env.dwFeatures2 & kFeature1Xva) != 0)
        m_form.SetChecked(BarId::ToggleXva, (data.nVABit & 0x20) != 0);

    m_form.SetText(BarId::HotelName, data.strHot);
    m_form.SetText(BarId::Place, data.strOrt);
    m_form.SetText(BarId::TourOperators, data.strVA.Str());
    m_form.SetText(BarId::DateHin, data.strDateHin.Str());
    m_form.SetText(BarId::DateRue, data.strDateRue.Str());
    // The selections are indexes into the lists ShowTravelType has just filled, so they must not
    // be set before it.
    m_form.SetSelection(kStars, data.nStars);
    m_form.SetSelection(kRoom, data.nZimmer);
    m_form.SetSelection(kBoard, data.nVerpf);
    m_form.SetSelection(kAdults, data.nErw);
    m_form.SetText(BarId::Price, data.strPreis.Str());
    SetNumberOrEmpty(BarId::Duration, data.nDauer);
    SetNumberOrEmpty(BarId::DurationTo, data.nDauerTo);
    m_form.SetText(BarId::DepartureAirports, data.strAb);
    m_form.SetText(BarId::DestAirports, data.strZiel);
    for (size_t i = 0; i < kFeatureChecks.size(); ++i)
        m_form.SetChecked(kFeatureChecks[i], (data.nFlags & (1 << i)) != 0);
    m_form.SetChecked(BarId::AttributesActive, data.nWAttribute != 0);

    CopySearchStateFrom(data, m_state);
    // Set after the copy, so the number in the state always belongs to the code applied here.
    m_state.nPort = code;
    // Needs the state copied above, because the checks follow the record's selected tags.
    m_host.RefreshTagChecks();
    if (data.selectedAgencyTag == 0)
        m_form.SetSelection(BarId::AgencyTags, 0);
    if (m_form.Exists(BarId::ExtendedHotelSearch))
        m_buttonActive[BarId::ExtendedHotelSearch] = !data.erwHotelSuche.IsEmpty();
    // ShowTravelType lit the button from the previous state, as it ran before the copy. The count
    // is therefore taken again from the new attribute words.
    const SHotelAttributeWords& words = m_state.attributes;
    m_basketCount = data.nWKorbCount;
    const int count = code == TravelCode::HolidayHomes && words.nAktiveAttribsFewo > 0 ? words.nAktiveAttribsFewo
                                                                                       : words.nAktiveAttribs;
    if (m_form.Exists(BarId::AttributesButton))
        m_buttonActive[BarId::AttributesButton] = count > 0;

    // At most one button ends up checked. RadioOfCode never names cruise, family or one-way, so
    // those three are always cleared.
    const int radio = RadioOfCode(code);
    for (int id : {BarId::RadioPackage, BarId::RadioCharter, BarId::RadioHotelOnly, BarId::RadioHolidayHomes,
             BarId::RadioCityTrips, BarId::RadioCruise, BarId::RadioFamily, BarId::RadioOneWay})
        m_form.SetChecked(id, id == radio);
    m_host.DestroyBookingRequestFrame();
}

void CMainBarForm::InitSearchData(ODDLGDATA& data) const
{
    // Starts from an empty record with the package code "654". The 1 is the list index for two
    // adults, the same choice ResetLists makes. The first operator set is chosen only when sets
    // are defined.
    data.Clear();
    data.strVRort = L"654";
    data.nErw = 1;
    if ((m_env.dwSwitches2 & kSwitch2OperatorSetsDefined) != 0)
        data.nVABit |= 0x1;
}
