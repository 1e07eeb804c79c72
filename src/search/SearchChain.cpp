/*
 * Carries a search down through three result grids. Each step has the host build a parameter
 * string, checks it for a refusal, and hands it to a grid with the key of the parent row. Those
 * keys live in the shared bar state, so a later refresh through OnButtonR can repeat a level
 * without a new choice. A choice higher up clears what hangs below it. Frame and grids are looked
 * up per call and may be missing, so layouts with fewer panes run through the same code.
 */
#include "search/SearchChain.h"

#include "common/ApplicationLog.h"
#include "search/SearchStringIds.h"
#include "search/SearchBarIds.h"

namespace {

// The kinds double as grid indexes and must stay consecutive, because ClearResultGrids counts from
// the first to the last and OnButtonR checks its range by them.
constexpr int kRegions = 0;
constexpr int kHotels = 1;
constexpr int kOffers = 2;

// Header states of a grid view: bit 0x1 the first header button, 0x2 the second; 0 also
// clears the rating and hotel tabs.
constexpr int kHeaderCleared = 0;
constexpr int kHeaderRefresh = 1;
constexpr int kHeaderRefreshAndMap = 3;

// Bit of the first switch word: a grid with a single row continues the chain by itself.
constexpr DWORD kSwitchFollowThrough = 0x2;
// Feature word 0: the offers grid's header filters (its rows are filled again by them).
constexpr DWORD kFeatureGridFilters = 0x80000;

// Both texts mean that the string must not reach a grid. They differ in who tells the user: "-1"
// leaves the message to the chain, "-2" was already reported by the builder.
bool IsRefusal(const CString& params)
{
    return params.Std() == L"-1" || params.Std() == L"-2";
}

}  // namespace

// Empties the grids only; the row keys in the bar state and the view headers stay as they are.
void ISearchChainHost::ClearResultGrids()
{
    ISearchBarFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    for (int kind = kRegions; kind <= kOffers; ++kind) {
        if (ISearchResultGrid* grid = frame->GetResultGrid(kind))
            grid->ClearGrid();
    }
}

// Only references are kept, so form, state and host must outlive the chain.
CSearchChain::CSearchChain(CSearchForm& form, SSearchBarState& state, ISearchChainHost& host)
    : m_form(form)
    , m_state(state)
    , m_host(host)
{ }

ISearchResultGrid* CSearchChain::Grid(int kind) const
{
    ISearchBarFrame* frame = m_host.GetFrame();
    return frame != nullptr ? frame->GetResultGrid(kind) : nullptr;
}

void CSearchChain::SetHeaderState(int kind, int mode, const CString& text) const
{
    ISearchBarFrame* frame = m_host.GetFrame();
    if (frame == nullptr)
        return;
    if (ISearchGridView* view = frame->GetResultGridView(kind, false))
        view->SetHeaderState(mode, text);
}

// The header is reset only along with an existing offers grid; in a two-pane layout this does
// nothing.
void CSearchChain::ClearOffers() const
{
    if (ISearchResultGrid* offers = Grid(kOffers)) {
        offers->ClearGrid();
        SetHeaderState(kOffers, kHeaderCleared, {});
    }
}

// For "17;Mallorca;ES" and index 1, one separator is skipped, start becomes 3, the next separator
// is at 11, and the 8 characters between them are "Mallorca". Index 2 finds no further separator
// and takes the rest, "ES"; index 3 gives an empty text.
CString CSearchChain::RecordField(const CString& record, int index)
{
    int start = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        const int next = record.Find(L';', start);
        if (next == -1)
            return {};
        start = next + 1;
    }
    const int end = record.Find(L';', start);
    return end == -1 ? record.Mid(start) : record.Mid(start, end - start);
}

// The string is built before the kind-specific checks, so a refusal is reported even when no
// parent row is chosen. Panel and popups are closed for a refused search too.
LRESULT CSearchChain::OnButtonR(int kind, int popupFlags)
{
    if (kind < kRegions || kind > kOffers)
        return 0;
    const CString params = m_host.BuildParams(kind, 0, CString());
    m_host.ClearUspPanel();
    m_host.ClosePopups(popupFlags);
    if (params.Std() == L"-1") {
        m_host.ShowInformation(IDS_NO_OFFERS);
        return -1;
    }
    if (params.Std() == L"-2")  // the agent was told by the builder
        return -1;

    ISearchBarFrame* frame = m_host.GetFrame();
    if (frame == nullptr) {
        WriteApplicationLog(L"OnButtonR - NO MAINFRAME");
        m_host.ShowMessage(IDS_SEARCH_NO_FRAME);
        return -1;
    }
    ISearchResultGrid* offers = frame->GetResultGrid(kOffers);
    ISearchResultGrid* hotels = frame->GetResultGrid(kHotels);

    if (kind == kRegions) {
        if (frame->GetResultGridView(kHotels, true) != nullptr && hotels != nullptr)
            hotels->ClearGrid();
        ClearOffers();
        if (ISearchResultGrid* regions = frame->GetResultGrid(kRegions))
            regions->SetData(CString(), params);
        m_state.strSelectedOffer.Empty();
        m_state.strCountryRef.Empty();
        m_state.strSelectedHotel.Empty();
        m_state.strSelectedRegion.Empty();
        // Holiday homes get the second header button at once; for other travel types it appears
        // after a region with a country reference was chosen.
        const bool holidayHomes = m_state.strPort.Std() == L"655";
        SetHeaderState(kRegions, holidayHomes ? kHeaderRefreshAndMap : kHeaderRefresh, {});
        SetHeaderState(kHotels, kHeaderCleared, {});
        return 0;
    }

    if (kind == kHotels) {
        // Without a region there is no parent key to search under; this counts as nothing to do,
        // not as a failure.
        if (m_state.strSelectedRegion.IsEmpty())
            return 0;
        // Reloading the hotels makes the listed offers and the chosen hotel stale. Without an
        // offers grid the hotel key is left alone.
        if (offers != nullptr) {
            ClearOffers();
            m_state.strSelectedHotel.Empty();
        }
        if (hotels != nullptr)
            hotels->SetData(m_state.strSelectedRegion, params);
        return 0;
    }

    if (offers != nullptr) {
        if (!m_state.strSelectedHotel.IsEmpty())
            offers->SetData(m_state.strSelectedHotel, params);
        return 0;
    }
    // Layouts with two panes: the hotels grid lists the offers of the region.
    if (!m_state.strSelectedRegion.IsEmpty() && hotels != nullptr)
        hotels->SetData(m_state.strSelectedRegion, params);
    return 0;
}

void CSearchChain::OnRegionChosen(const CString& record)
{
    // A pending delayed search is stopped first so that it cannot start on top of this choice.
    m_host.StopDelayedSearch();
    // The new region goes into the state before BuildParams runs, because the builder reads the
    // state.
    m_state.strSelectedRegion = RecordField(record, 0);
    m_state.strRegionName = RecordField(record, 1);
    m_state.strCountryRef = RecordField(record, 2);
    m_state.nOfferDate = 0;

    ClearOffers();
    ISearchResultGrid* hotels = Grid(kHotels);
    if (hotels != nullptr)
        hotels->ClearGrid();
    // A new region invalidates the hotel and offer chosen in the old one, whatever follows.
    m_state.strSelectedHotel.Empty();
    m_state.strSelectedOffer.Empty();
    SetHeaderState(kHotels, kHeaderCleared, {});

    const CString params = m_host.BuildParams(kHotels, 0, CString());
    if (params.Std() == L"-1")
        m_host.ShowInformation(IDS_NO_OFFERS);
    if (!IsRefusal(params)) {
        const bool charterWithGridFilters =
            (m_host.GetFeatures() & kFeatureGridFilters) != 0 && m_state.strPort.Std() == L"652";
        if (charterWithGridFilters && hotels != nullptr)
            hotels->ClearGrid();
        if (hotels != nullptr)
            hotels->SetData(m_state.strSelectedRegion, params);
        // The second button depends on the third field of the record: "17;Mallorca;ES" gives mode
        // 3, "17;Mallorca;" gives mode 1.
        const int mode = m_state.strCountryRef.IsEmpty() ? kHeaderRefresh : kHeaderRefreshAndMap;
        SetHeaderState(kRegions, mode, {});
        SetHeaderState(kHotels, mode, m_state.strRegionName);
        if (ISearchResultGrid* regions = Grid(kRegions))
            regions->FocusGrid();
    }
    m_host.DestroyBookingRequestFrame();
}

void CSearchChain::OnHotelChosen(const SHotelChoice& choice)
{
    m_host.StopDelayedSearch();
    m_state.nOfferDate = 0;
    if (ISearchResultGrid* offers = Grid(kOffers)) {
        // Header filters can replace form values in the parameter string, so those set for the
        // previous hotel must be gone before the new string is built.
        offers->ResetFilters();
        const CString params = m_host.BuildParams(kOffers, 0, choice.operators);
        if (params.Std() == L"-1")
            m_host.ShowInformation(IDS_NO_OFFERS);
        if (!IsRefusal(params)) {
            // Unlike the region, the hotel is stored only after the string was accepted; a refused
            // search keeps the former hotel key.
            m_state.strSelectedHotel = choice.key;
            m_state.strHotelCaption = choice.caption;
            m_state.strCountryRef = choice.countryRef;
            offers->SetData(m_state.strSelectedHotel, params);
            SetHeaderState(kHotels, kHeaderRefreshAndMap, m_state.strRegionName);
            SetHeaderState(kOffers, kHeaderRefresh, m_state.strHotelCaption);
            m_state.strSelectedOffer.Empty();
            if ((m_host.GetFeatures() & kFeatureGridFilters) != 0)
                offers->ClearRows();
        }
    }
    m_host.DestroyBookingRequestFrame();
}

// Forgets the keys but leaves captions and grids. Until a new row is chosen, OnButtonR then loads
// nothing for hotels or offers.
void CSearchChain::ResetSelection()
{
    m_state.strSelectedOffer.Empty();
    m_state.strSelectedHotel.Empty();
    m_state.strSelectedRegion.Empty();
}

void CSearchChain::SetHotelSelection(
    int iff, const CString& operators, const CString& hotelName, const CString& fallbackName)
{
    // The suggested hotel may already be listed: then choosing its row continues the chain.
    if (ISearchResultGrid* hotels = Grid(kHotels); hotels != nullptr && hotels->SelectHotelByIff(iff))
        return;

    // Otherwise the form is narrowed to the suggested hotel, and airports, attributes, board and
    // room are reset so that leftovers of an earlier search do not exclude it.
    m_form.SetText(BarId::TourOperators, operators);
    m_form.SetText(BarId::HotelName, hotelName.IsEmpty() ? fallbackName : hotelName);
    m_form.SetText(BarId::DestAirports, CString());
    for (const int check : {BarId::AttributesActive, BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView,
             BarId::FeatureWellness})
        m_form.SetChecked(check, false);
    m_form.SetSelection(BarId::Board, 0);
    m_form.SetSelection(BarId::Room, 0);
    // The changed form must be in the controls before the bar is sent its own search message.
    m_host.PushForm();

    m_host.ClearResultGrids();
    m_host.SendStartSearch(kRegions, 0);
    // The message is sent, not posted, so the bit is set only after the regions search has been
    // handled.
    m_host.ChangeSwitches(kSwitchFollowThrough, 0);
}
