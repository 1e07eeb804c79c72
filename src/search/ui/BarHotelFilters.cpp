/*
 * Runs the hotel filter controls of a search bar and keeps their choices in the SSearchBarState it
 * is given by reference. Clicks come in through OnCommand and open or close a popup; the popups'
 * closing messages come in through OnMessage, which copies accepted results into the state before
 * the popup is destroyed. Button colours, arrows and check boxes are then set again from the
 * state. A popup pointer also says whether that popup is open, so it must be null as soon as the
 * window goes, which the wxEVT_DESTROY handlers see to.
 */
#include "search/ui/BarHotelFilters.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <array>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/HotelAttributeTable.h"
#include "search/SearchBarIds.h"
#include "search/ui/BarTemplate.h"
#include "platform/wx/TextScale.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/ErweiterteHotelSuche.h"
#include "search/ui/HotelATT2.h"
#include "search/ui/HoteltagsSearchDlg.h"
#include "search/ui/HtCheckBox.h"
#include "search/ui/ObjektATT2.h"
#include "search/ui/TagSearchComboBox.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/ImageCheckBox.h"

namespace {

// Stands in for a missing store, so that the tag store pointers can be used without a null test.
const CEmptySearchTagStore g_noTags;

// The order counts: the box at index i stands for the store's defined tag at position i
// (OnTagCheck).
constexpr std::array kTagChecks = {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4};

void ShowStringMessage(UINT id)
{
    wxMessageBox(ToWx(LoadAppText(id)), ToWx(ApplicationNameText()), wxOK | wxICON_INFORMATION);
}

void OpenMainWindowSettings(const ISearchContext& context)
{
    // The message is posted, so the click's handler finishes before the settings open. Without a
    // main window nothing happens.
    if (IMainWindow* main = context.MainWindow())
        PostMessage(main->GetSafeHwnd(), UM_OPENSETTINGS, OPENSETTINGS_OPERATOR_SETS, 0);
}

}  // namespace

CBarHotelFilters::CBarHotelFilters(ISearchContext& context, wxWindow* bar, HWND messageTarget, SSearchBarState& state)
    : m_context(context)
    , m_bar(bar)
    , m_target(messageTarget)
    , m_state(state)
    , m_hotelTags(&g_noTags)
    , m_agencyTags(&g_noTags)
{
    // These defaults stay until SetServices replaces them one by one. The lambdas hold `this` and
    // must not be called after this object is gone.
    m_services.closeBarPopups = [this] { ClosePopups(); };
    m_services.openOperatorSetSettings = [this] { OpenMainWindowSettings(m_context); };
    m_services.showMessage = ShowStringMessage;
    m_services.isAgvHandling2 = [this] { return m_context.Agent().m_session.IsAgvHandling2(); };
    // Switches and features are copied once here and change later only through SetEnvironment,
    // while isAgvHandling2 asks the session at each call.
    m_env.dwSwitches2 = m_context.Switches().m_dwSwitches2;
    m_env.dwFeatures2 = m_context.Agent().m_session.GetFeatures2();
    if (m_bar != nullptr)
        m_bar->Bind(wxEVT_DESTROY, &CBarHotelFilters::OnBarDestroyed, this);
    // The tip of the agency tags asks their store, so the store pointers must be set before this.
    ApplyToolTips();
}

CBarHotelFilters::~CBarHotelFilters()
{
    if (m_bar != nullptr)
        m_bar->Unbind(wxEVT_DESTROY, &CBarHotelFilters::OnBarDestroyed, this);
    DestroyPopup(m_hotelDlg);
    DestroyPopup(m_objektDlg);
    DestroyPopup(m_searchDlg);
    DestroyPopup(m_tagDlg);
}

void CBarHotelFilters::OnBarDestroyed(wxWindowDestroyEvent& event)
{
    // Destroy events are command events and travel up from child windows, so this also runs for
    // the bar's controls; the sender tells them apart.
    event.Skip();
    // The bar's controls go with it; later calls find none.
    if (event.GetEventObject() == m_bar)
        m_bar = nullptr;
}

void CBarHotelFilters::SetEnvironment(const SSearchEnvironment& environment)
{
    m_env = environment;
}

void CBarHotelFilters::SetTagStores(const ISearchTagStore* hotelTags, const ISearchTagStore* agencyTags)
{
    // Both pointers are set before the controls are refilled from them. The stores stay the
    // caller's and must live until they are replaced or this object goes.
    m_hotelTags = hotelTags != nullptr ? hotelTags : &g_noTags;
    m_agencyTags = agencyTags != nullptr ? agencyTags : &g_noTags;
    FillAgencyTagCombo();
    UpdateTagChecks();
    ApplyToolTips();
}

void CBarHotelFilters::SetServices(SBarFilterServices services)
{
    // An empty callback leaves the present one in place, so a caller may set just those it needs.
    if (services.closeBarPopups)
        m_services.closeBarPopups = std::move(services.closeBarPopups);
    if (services.openOperatorSetSettings)
        m_services.openOperatorSetSettings = std::move(services.openOperatorSetSettings);
    if (services.showMessage)
        m_services.showMessage = std::move(services.showMessage);
    if (services.isAgvHandling2)
        m_services.isAgvHandling2 = std::move(services.isAgvHandling2);
}

// ---- commands and messages

bool CBarHotelFilters::OnCommand(int id)
{
    // True means that the id belongs to the filters, even if its handler found nothing to do;
    // false leaves the command to the caller.
    switch (id) {
    case BarId::FeatureFamily:
    case BarId::FeatureBeach:
    case BarId::FeatureSeaView:
    case BarId::FeatureWellness:
        OnFeatureCheck(id);
        return true;
    case BarId::AttributesActive:
        OnAttributesActiveCheck();
        return true;
    case BarId::AttributesButton:
        OnAttributesButton();
        return true;
    case BarId::ExtendedHotelSearch:
        OnHotelSearchButton();
        return true;
    case BarId::HotelTagButton:
        OnHotelTagButton();
        return true;
    case BarId::HotelTag1:
    case BarId::HotelTag2:
    case BarId::HotelTag3:
    case BarId::HotelTag4:
        OnTagCheck();
        return true;
    case BarId::OperatorSet1:
    case BarId::OperatorSet2:
    case BarId::OperatorSet3:
        OnOperatorSetCheck(id);
        return true;
    case BarId::AgencyTags:
        OnAgencyTagChanged();
        return true;
    default:
        return false;
    }
}

bool CBarHotelFilters::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case UM_ATTRIBUTESCLOSED:
        OnAttributesClosed(wParam);
        return true;
    case UM_HOTELSEARCHOK:
        OnHotelSearchOk();
        return true;
    case UM_HOTELSEARCHCLOSED:
        // Closing the search this way drops what was entered, unlike UM_HOTELSEARCHOK. A message
        // that comes after the dialog has gone does nothing.
        if (m_searchDlg != nullptr) {
            DestroyHotelSearchDlg();
            UpdateHotelSearchButton(true);
        }
        return true;
    case UM_TAGSEARCHCLOSED:
        // The tag search has no separate OK message: closing it takes its selection over.
        if (m_tagDlg != nullptr)
            TakeTagsAndCloseTagSearch();
        return true;
    default:
        return false;
    }
}

// ---- feature checks and attribute dialogs

void CBarHotelFilters::OnFeatureCheck(int id)
{
    const bool holidayHomes = IsHolidayHomes();
    // Sea view is a room filter outside holiday homes: no attribute, no colour change.
    if (id == BarId::FeatureSeaView && !holidayHomes)
        return;
    // The attribute words are changed by reference first, since the button's colour is worked out
    // from their counts.
    ApplyFeatureCheck(m_state.attributes, id, IsChecked(id), holidayHomes);
    UpdateAttributesButton();
}

void CBarHotelFilters::UpdateFeatureChecks(bool holidayHomes)
{
    // A check for which FeatureCheckState gives no value keeps the tick it has.
    for (const SFeatureCheck& check : FeatureChecks())
        if (std::optional<bool> state = FeatureCheckState(m_state.attributes, check.controlId, holidayHomes))
            SetChecked(check.controlId, *state);
}

void CBarHotelFilters::UpdateAttributesButton()
{
    const SHotelAttributeWords& words = m_state.attributes;
    // Hotels and holiday homes have separate counts; the button is coloured from one active
    // attribute on.
    ColourButton(BarId::AttributesButton, (IsHolidayHomes() ? words.nAktiveAttribsFewo : words.nAktiveAttribs) >= 1);
}

// Only the button's caption changes here. The attribute words stay, so clearing the check box
// loses no chosen attribute.
void CBarHotelFilters::OnAttributesActiveCheck()
{
    CVRColorButton* button = ColorButton(BarId::AttributesButton);
    if (button == nullptr)
        return;
    const bool holidayHomes = IsHolidayHomes();
    CString caption;
    if (IsChecked(BarId::AttributesActive)) {
        const SHotelAttributeWords& words = m_state.attributes;
        caption.Format(
            LoadAppText(IDS_ATTRIBUTES_ACTIVE_COUNT), holidayHomes ? words.nAktiveAttribsFewo : words.nAktiveAttribs);
    } else {
        caption = LoadAppText(holidayHomes ? IDS_MORE_OBJECT_ATTRIBUTES : IDS_MORE_HOTEL_ATTRIBUTES);
    }
    button->SetLabel(ToWx(caption));
    button->Refresh();
}

void CBarHotelFilters::OnAttributesButton()
{
    if (m_bar == nullptr)
        return;
    // A second click closes the dialog without reading it; only OnAttributesClosed takes a result
    // over.
    if (m_hotelDlg != nullptr || m_objektDlg != nullptr) {
        DestroyAttributesDlg();
        SetArrow(BarId::AttributesButton, false);
        return;
    }
    CloseBarPopups();
    const wxRect anchor = ScreenRect(BarId::AttributesButton);
    // The travel type picks the dialog. As the test above returns while either is open, at most
    // one of the two exists.
    if (IsHolidayHomes()) {
        m_objektDlg = Watch(new CObjektATT2());
        m_objektDlg->SetOwner(m_target);
        m_objektDlg->SetBits(m_state.attributes.nObjektBit);
        m_objektDlg->SetAnchorRect(anchor);
        m_objektDlg->Create(m_bar);
        m_objektDlg->Show();
    } else {
        m_hotelDlg = Watch(new CHotelATT2());
        m_hotelDlg->SetOwner(m_target);
        m_hotelDlg->SetMask(HotelMaskOf(m_state.attributes));
        m_hotelDlg->SetAnchorRect(anchor);
        m_hotelDlg->Create(m_bar);
        m_hotelDlg->Show();
    }
    SetArrow(BarId::AttributesButton, true);
}

void CBarHotelFilters::OnAttributesClosed(WPARAM wParam)
{
    if (m_hotelDlg == nullptr && m_objektDlg == nullptr)
        return;
    SHotelAttributeWords& words = m_state.attributes;
    // A wParam of 1 goes with the object dialog and 0 with the hotel dialog. Any other pairing
    // takes nothing over, but the dialog is closed all the same.
    if (wParam == 1 && m_objektDlg != nullptr) {
        m_objektDlg->GetResult(words.nObjektBit, words.nAktiveAttribsFewo);
        // The object bits are read directly: with nObjektBit 0xA (0x2 + 0x8) beach and wellness
        // are ticked and family is cleared.
        SetChecked(BarId::FeatureFamily, (words.nObjektBit & 0x1) != 0);
        SetChecked(BarId::FeatureBeach, (words.nObjektBit & 0x2) != 0);
        SetChecked(BarId::FeatureWellness, (words.nObjektBit & 0x8) != 0);
    } else if (wParam == 0 && m_hotelDlg != nullptr) {
        // The mask is stored first, because UpdateFeatureChecks reads the words and not the
        // dialog.
        StoreHotelMask(words, m_hotelDlg->Mask());
        UpdateFeatureChecks(false);
    }
    UpdateAttributesButton();
    // The dialog holds the result, so it goes only after the words have been read from it.
    DestroyAttributesDlg();
    SetArrow(BarId::AttributesButton, false);
}

// Binds the handler that clears our pointer when wx destroys the popup together with its parent.
// The caller must keep the result in one of the members that OnPopupDestroyed compares.
template <class Popup> Popup* CBarHotelFilters::Watch(Popup* popup)
{
    popup->Bind(wxEVT_DESTROY, &CBarHotelFilters::OnPopupDestroyed, this);
    return popup;
}

template <class Popup> void CBarHotelFilters::DestroyPopup(Popup*& popup)
{
    if (popup == nullptr)
        return;
    // Destroy may delete a window only later, perhaps when this object is gone, so the handler is
    // taken off first. It also keeps a late event from touching the members.
    popup->Unbind(wxEVT_DESTROY, &CBarHotelFilters::OnPopupDestroyed, this);
    // Hidden first, so that it leaves the screen at once even if its deletion is put off.
    popup->Hide();
    popup->Destroy();
    // The pointer is taken by reference and cleared, so a second call finds null and returns.
    popup = nullptr;
}

void CBarHotelFilters::OnPopupDestroyed(wxWindowDestroyEvent& event)
{
    // Events of a popup's own child controls can arrive here too; they match none of the four
    // pointers and change nothing.
    event.Skip();
    // A popup that goes with its parent (the bar closing) is forgotten, never destroyed twice.
    const wxObject* window = event.GetEventObject();
    if (window == m_hotelDlg)
        m_hotelDlg = nullptr;
    if (window == m_objektDlg)
        m_objektDlg = nullptr;
    if (window == m_searchDlg)
        m_searchDlg = nullptr;
    if (window == m_tagDlg)
        m_tagDlg = nullptr;
}

void CBarHotelFilters::DestroyAttributesDlg()
{
    DestroyPopup(m_hotelDlg);
    DestroyPopup(m_objektDlg);
}

// ---- extended hotel search

void CBarHotelFilters::OnHotelSearchButton()
{
    if (m_bar == nullptr)
        return;
    // A second click closes the search and drops what was entered since it opened.
    if (m_searchDlg != nullptr) {
        DestroyHotelSearchDlg();
        UpdateHotelSearchButton(true);
        return;
    }
    CloseBarPopups();
    m_searchDlg = Watch(new CErweiterteHotelSuche(m_context));
    m_searchDlg->SetOwner(m_target);
    m_searchDlg->SetAnchorRect(ScreenRect(BarId::ExtendedHotelSearch));
    m_searchDlg->Create(m_bar);
    // The arrow follows m_searchDlg, so this has to run after the pointer is set.
    UpdateHotelSearchButton(true);
    m_searchDlg->Show();
    m_searchDlg->ApplySettings(m_state.erwHotelSuche);
}

void CBarHotelFilters::OnHotelSearchOk()
{
    if (m_searchDlg == nullptr)
        return;
    CErwHotelSucheData& data = m_state.erwHotelSuche;
    // Everything is copied out before the dialog is destroyed. The button comes last: its colour
    // needs the new data and its arrow the cleared pointer.
    data.strFilter = m_searchDlg->GetFilterText();
    data.vecKriterien = m_searchDlg->GetCriteria();
    data.nBewertung = m_searchDlg->GetRatingPos();
    data.nZielgruppe = m_searchDlg->GetTargetGroupIndex();
    data.nEmpfehlung = m_searchDlg->GetRecommendationIndex();
    DestroyHotelSearchDlg();
    UpdateHotelSearchButton(true);
}

// The colour is renewed at each call, from whether any search data is stored; the arrow is set
// only when `flip` is true.
void CBarHotelFilters::UpdateHotelSearchButton(bool flip)
{
    if (ColorButton(BarId::ExtendedHotelSearch) == nullptr)
        return;
    ColourButton(BarId::ExtendedHotelSearch, !m_state.erwHotelSuche.IsEmpty());
    if (flip)
        SetArrow(BarId::ExtendedHotelSearch, m_searchDlg != nullptr);
}

void CBarHotelFilters::DestroyHotelSearchDlg()
{
    DestroyPopup(m_searchDlg);
}

// ---- hotel tags and agency tags

void CBarHotelFilters::OnHotelTagButton()
{
    if (m_bar == nullptr)
        return;
    // Unlike the other two popups, a second click here keeps the selection.
    if (m_tagDlg != nullptr) {
        TakeTagsAndCloseTagSearch();
        return;
    }
    CloseBarPopups();
    m_tagDlg = Watch(new CHoteltagsSearchDlg(*m_hotelTags));
    m_tagDlg->SetOwner(m_target);
    SetArrow(BarId::HotelTagButton, true);
    m_tagDlg->Create(m_bar);
    m_tagDlg->SetSelectedTags(m_state.selectedHotelTags);
    m_tagDlg->PlaceAt(ScreenRect(BarId::HotelTagButton));
    m_tagDlg->Show();
}

void CBarHotelFilters::TakeTagsAndCloseTagSearch()
{
    // Read before the dialog goes; the check boxes are then set from the new selection.
    m_state.selectedHotelTags = m_tagDlg->GetSelectedTags();
    DestroyTagSearchDlg();
    UpdateTagChecks();
}

void CBarHotelFilters::DestroyTagSearchDlg()
{
    DestroyPopup(m_tagDlg);
    SetArrow(BarId::HotelTagButton, false);
}

void CBarHotelFilters::UpdateTagChecks()
{
    if (Control(BarId::HotelTagButton) == nullptr)
        return;
    // The row is handled as a whole: if one of the four boxes is missing, nothing is updated.
    for (int id : kTagChecks)
        if (Control(id) == nullptr)
            return;
    for (int id : kTagChecks) {
        auto* box = dynamic_cast<CHtCheckBox*>(Control(id));
        if (box == nullptr)
            continue;
        // The store is set before the caption and the tag are asked for, so that both belong to
        // the present store.
        box->SetStore(m_hotelTags);
        box->UpdateCaption();
        const DWORD tag = box->GetTag();
        // A tag of 0 means that the box has no tag; it is shown unchecked whatever is selected.
        SetChecked(id, tag != 0 && m_state.selectedHotelTags.contains(tag));
    }
    ColourButton(BarId::HotelTagButton, !m_state.selectedHotelTags.empty());
    // The names need other widths than the ones before: the row makes room for them.
    if (const auto* bar = dynamic_cast<const COfferDlgBarBase*>(m_bar)) {
        // The first pass lays the row out with the new names, ShareTagRoom then limits the widths
        // of the boxes, and the second pass places them with those limits.
        FitBarControls(m_bar, bar->Table());
        ShareTagRoom();
        FitBarControls(m_bar, bar->Table());
    }
}

// UpdateTagChecks calls this after its cast of m_bar has succeeded, so the pointer is not tested
// here.
void CBarHotelFilters::ShareTagRoom()
{
    // A tag's name is shown whole: the bar breaks the row before a box that has no room left in
    // it (FitBarControls). Only a name longer than a whole line of the bar is cut (whole in its
    // tooltip).
    if (m_bar->GetClientSize().x <= 0)
        return;
    // One margin is taken off at each side: if ScaleForText(8) gives 8, a bar 400 pixels wide
    // leaves a line of 384.
    const int line = m_bar->GetClientSize().x - 2 * ScaleForText(8);
    for (int id : kTagChecks)
        if (auto* box = dynamic_cast<CBarTagCheckBox*>(Control(id)))
            box->SetWidest(line);
}

void CBarHotelFilters::OnTagCheck()
{
    // All four boxes are read again, not just the one clicked. Selected tags without a box stay:
    // from {7, 12}, where only 7 has a box, clearing that box leaves {12} and the button stays
    // coloured.
    for (std::size_t i = 0; i < kTagChecks.size(); ++i) {
        const DWORD tag = m_hotelTags->GetDefinedTagAt(int(i));
        if (tag == 0 || Control(kTagChecks[i]) == nullptr)
            continue;
        if (IsChecked(kTagChecks[i]))
            m_state.selectedHotelTags.insert(tag);
        else
            m_state.selectedHotelTags.erase(tag);
    }
    ColourButton(BarId::HotelTagButton, !m_state.selectedHotelTags.empty());
}

void CBarHotelFilters::FillAgencyTagCombo()
{
    auto* combo = dynamic_cast<CTagSearchComboBox*>(Control(BarId::AgencyTags));
    if (combo == nullptr)
        return;
    combo->SetStore(m_agencyTags);
    // The bar's own choice survives a new bar (another language) as well as a refill.
    if (m_agencyTags->HasTaggings())
        combo->SelectTag(m_state.selectedAgencyTag);
}

void CBarHotelFilters::ShowAgencyTagChoice()
{
    // Without taggings the combo shows 0, but the stored choice is kept and comes back once a
    // store has taggings.
    if (auto* combo = dynamic_cast<CTagSearchComboBox*>(Control(BarId::AgencyTags)))
        combo->SelectTag(m_agencyTags != nullptr && m_agencyTags->HasTaggings() ? m_state.selectedAgencyTag : 0);
}

void CBarHotelFilters::OnAgencyTagChanged()
{
    // Without the combo the stored choice stays as it was.
    if (const auto* combo = dynamic_cast<const CTagSearchComboBox*>(Control(BarId::AgencyTags)))
        m_state.selectedAgencyTag = combo->GetSelectedTag();
}

// ---- operator sets

void CBarHotelFilters::OnOperatorSetCheck(int id)
{
    if ((m_env.dwSwitches2 & Switch1::AgencyOperatorSets) != 0)
        return;  // sets are defined: an ordinary check box
    // No sets are defined, so the tick the click has just made is taken back before the user is
    // told or led to the settings.
    SetChecked(id, false);
    // The settings open when the feature bit is clear, or when it is set and isAgvHandling2 says
    // true. Bit set and false gives the message instead.
    if ((m_env.dwFeatures2 & Feature1::AgencyOperatorSets) == 0 || m_services.isAgvHandling2())
        m_services.openOperatorSetSettings();
    else
        m_services.showMessage(IDS_NO_OPERATOR_SETS);
}

// ---- tooltips

CString CBarHotelFilters::GetToolTipText(int id) const
{
    switch (id) {
    case BarId::OperatorModeButton:
        return LoadAppText(IDS_OPERATOR_MODE_TIP);
    case BarId::OperatorSet1:
        return LoadAppText(IDS_OPERATOR_SET1_TIP);
    case BarId::OperatorSet2:
        return LoadAppText(IDS_OPERATOR_SET2_TIP);
    case BarId::OperatorSet3:
        return LoadAppText(IDS_OPERATOR_SET3_TIP);
    case BarId::AgencyTags:
        // The hint shows only while there are no taggings; the empty text otherwise makes
        // ApplyToolTips remove it.
        return m_agencyTags->HasTaggings() ? CString() : LoadAppText(IDS_NO_AGENCY_TAGS_TIP);
    default:
        return {};
    }
}

void CBarHotelFilters::ApplyToolTips()
{
    // Has to run again after the agency store changes, since that tip depends on its contents. A
    // tip left from before is removed when the text is now empty.
    for (int id :
        {BarId::OperatorModeButton, BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3, BarId::AgencyTags}) {
        wxWindow* control = Control(id);
        if (control == nullptr)
            continue;
        const CString text = GetToolTipText(id);
        if (text.IsEmpty())
            control->UnsetToolTip();
        else
            control->SetToolTip(ToWx(text));
    }
}

// ---- popups

void CBarHotelFilters::ClosePopups()
{
    // Nothing is taken over from the popups closed here, not even the tag selection. Each is
    // destroyed before its button is updated, and the tag boxes go back to the stored selection.
    if (m_hotelDlg != nullptr || m_objektDlg != nullptr) {
        DestroyAttributesDlg();
        SetArrow(BarId::AttributesButton, false);
    }
    if (m_tagDlg != nullptr) {
        DestroyTagSearchDlg();
        UpdateTagChecks();
    }
    if (m_searchDlg != nullptr) {
        DestroyHotelSearchDlg();
        UpdateHotelSearchButton(true);
    }
}

bool CBarHotelFilters::IsPopupOpen() const
{
    return m_hotelDlg != nullptr || m_objektDlg != nullptr || m_searchDlg != nullptr || m_tagDlg != nullptr;
}

void CBarHotelFilters::CloseBarPopups()
{
    m_services.closeBarPopups();
    // Whatever the bar closes, none of ours stays open beside the new one.
    ClosePopups();
}

// ---- controls

bool CBarHotelFilters::IsHolidayHomes() const
{
    // Worked out from the state at each call, so a change of travel type counts from the next call
    // on.
    return m_state.strPort == L"655";
}

wxWindow* CBarHotelFilters::Control(int id) const
{
    // Gives null once the bar is destroyed, which turns the control helpers below into calls
    // without effect.
    return m_bar != nullptr ? m_bar->FindWindow(id) : nullptr;
}

CVRColorButton* CBarHotelFilters::ColorButton(int id) const
{
    return dynamic_cast<CVRColorButton*>(Control(id));
}

void CBarHotelFilters::ColourButton(int id, bool active)
{
    if (CVRColorButton* button = ColorButton(id)) {
        button->SetGradientColor(active ? ActiveColour : InactiveColour);
        button->Refresh();
    }
}

void CBarHotelFilters::SetArrow(int id, bool popupOpen)
{
    // The arrow points up (-1) while the button's popup is open.
    if (CVRColorButton* button = ColorButton(id)) {
        // FlipArrow only toggles, so the present direction is compared first: at -1 with the popup
        // open nothing is flipped, at -1 with it closed the arrow turns. Repeated calls are
        // harmless.
        if ((button->ArrowDirection() < 0) != popupOpen)
            button->FlipArrow();
        button->Refresh();
    }
}

bool CBarHotelFilters::IsChecked(int id) const
{
    // A check may be a plain wxCheckBox or a CImageCheckbox; a missing control or one of another
    // kind counts as unchecked.
    wxWindow* control = Control(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue();
    if (auto* box = dynamic_cast<CImageCheckbox*>(control))
        return box->IsChecked();
    return false;
}

void CBarHotelFilters::SetChecked(int id, bool checked)
{
    wxWindow* control = Control(id);
    // wxCheckBox::SetValue sends no check box event, so setting a box from the state does not run
    // its command handler.
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        box->SetValue(checked);
    else if (auto* box = dynamic_cast<CImageCheckbox*>(control))
        box->SetCheck(checked ? 1 : 0);
}

void CBarHotelFilters::ShowControl(int id, bool show)
{
    if (wxWindow* control = Control(id))
        control->Show(show);
}

wxRect CBarHotelFilters::ScreenRect(int id) const
{
    wxWindow* control = Control(id);
    // A missing control gives an empty rectangle at the origin, which the popups then receive as
    // their anchor.
    if (control == nullptr)
        return {};
    return wxRect(control->GetScreenPosition(), control->GetSize());
}
