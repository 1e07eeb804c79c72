#pragma once

// The main search bar of the classic customer tabs: template 193 on screens narrower than 1280
// pixels, else 352. Its controls come from the template tables; the form rules live in
// CMainBarForm, the parameter string in CSearchParamsBuilder, the grid chain in CSearchChain,
// the name search in CTypeAhead and the hotel filters in CBarHotelFilters. The bar pulls its
// controls into m_form before each of them runs and pushes the changes back after.
//
// Its information pages (CMainBarInfoPages) own the product code of the Hotel tab shown last
// and read the form, its state and the season through the bar's public operations (ReadForm,
// GetSeason); they are no friend of the bar.

#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "common/AppNotices.h"
#include "search/InfoPageUrls.h"
#include "search/MainBarForm.h"
#include "search/SearchChain.h"
#include "search/SearchEnvironment.h"
#include "search/ui/BarTemplate.h"
#include "search/ui/MainBarInfoPages.h"
#include "search/ui/OfferDlgBarBase.h"

class CBarHotelFilters;
class ISearchParamsHost;
class CTypeAhead;

class COfferDlgBar : public COfferDlgBarBase
{
public:
    // Timer of the delayed offers refresh (a page's cross comparison).
    static constexpr UINT_PTR kRefreshOffersTimer = 1;
    // Context menu items.
    static constexpr int kMenuCopy = 100;
    static constexpr int kMenuPaste = 101;

    COfferDlgBar(wxWindow* parent, ISearchContext& context, int templateId);
    ~COfferDlgBar() override;

    // ---- the bar interface
    int GetBarKind() const override { return 1; }
    int ShowTravelType(int kind, int clicked) override;
    void LayoutControls() override;
    void LoadForm() override;
    void ResetForm() override;
    void ApplyUserDefaults() override;
    void GetDlgData(ODDLGDATA& data) override;
    void SetDlgData(const ODDLGDATA& data, int port) override;
    void GetSearchData(ODDLGDATA& data) override;
    void ApplySearchData(const ODDLGDATA& data, int mode) override;
    void InitSearchData(ODDLGDATA& data) override;
    CString GetDurationText() const override;
    // The booked-out mode of the main window's menu is also the "&showall=" of the searches.
    void SetShowAll(int mode) override
    {
        COfferDlgBarBase::SetShowAll(mode);
        m_state.nShowAll = mode;
    }
    CString GetParams(int kind, int flag = 0, const CString& operators = {}) override;
    void ClosePopups(int flags) override;
    void ResetSelection() override;
    void UseTypedOperators() override;
    void SetHotelSelection(
        int iff, const CString& operators, const CString& hotelName, const CString& fallbackName) override;
    bool IsNameSearchFocused() const override;
    // UM_STARTSEARCH: 0 handed to a grid or nothing to do, -1 refused or without frame.
    virtual LRESULT OnButtonR(int kind, int popupFlags);

    // The clipboard form of the search form (context menu items 100 and 101).
    void OnPopupKopieren();
    void OnPopupEinfuegen();

    // ---- information pages
    // The hotels view's Hotel tab for a product code; the same code twice opens it once.
    void ShowHotelInfo(const CString& productCode) override;
    void ShowNews(const CString& url) override;
    void ShowNewsAndSetFlags(int mask, const CString& url) override;
    void ShowSearchNews(const CString& url, int flag) override;
    // The web hotel search in the start tab (the "Volltextsuche" link and the grids).
    void OpenHotelSearchPage();
    // Builds the search context (params empty: the current search) and hands it to the
    // market-place page of the hotels view; returns the JSON, "" when nothing was sent.
    CString GetSearchContextJson(const CString& params, int trigger) override;

    // ---- searches from outside
    // Hotel filter of the next search ("&IFFFilter=" value and the filters a hand-over adds).
    void SetPendingIffFilter(const CString& text) { m_state.strPendingIffFilter = text; }
    const CString& GetPendingIffFilter() const { return m_state.strPendingIffFilter; }
    // The text the program last put into the hotel name field.
    void SetLastHotelName(const CString& name) { m_lastHotelName = name; }
    const CString& GetLastHotelName() const { return m_lastHotelName; }
    void ApplyPendingSearch() override;
    // A request of the desk application: hotel filter, hotel text, place and destination
    // airports ("0" for filter and place: none); starts a regions search.
    void SurfaceRequest(const CString& filter, const CString& text, const CString& place, const CString& dlc);
    void SetDestinationText(const CString& record, int start) override;
    const CString& GetLastHotelInfoCode() const { return m_infoPages->LastHotelInfoCode(); }

    // ---- what the information pages read of the form
    // The form read anew from the controls.
    const CSearchForm& ReadForm();
    // The season of the search (CSearchParamsBuilder::GetSeason) over the form read anew.
    int GetSeason(std::time_t& time, const CString& topRowDate, std::time_t topRowTime);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class CFormHost;
    class CChainHost;
    class CParamsHost;

    std::span<const SBarControlDef> Template() const;
    // Controls into m_form, the application's words into the environment (before a rule runs)
    // and back (after).
    void Pull();
    void Push();
    void FillEnvironment();
    void StoreSwitches();
    void ApplyButtonColours();
    void ApplyOperatorLayout(CMainBarForm::EOperatorLayout layout);
    void SetUpControls();
    // Gives the filters the application's tag stores and refreshes them when tags change.
    void ConnectTagStores();
    void OnRefreshOffersTimer();
    void ShowContextMenu(const wxPoint& screenPoint);
    void ShowInformation(UINT stringId);
    void OnCommandEvent(wxCommandEvent& event);
    void ChangeSwitches(DWORD set, DWORD clear);
    void PostStartSearch();
    void ApplyWebStartRecord(const CString& text, DWORD flags);
    ISearchParamsHost& ParamsHost();

    SSearchEnvironment m_env;
    std::unique_ptr<CFormHost> m_formHost;
    std::unique_ptr<CChainHost> m_chainHost;
    std::unique_ptr<CParamsHost> m_paramsHost;
    std::unique_ptr<CMainBarForm> m_rules;
    std::unique_ptr<CSearchChain> m_chain;
    std::unique_ptr<CBarHotelFilters> m_filters;
    CNoticeSubscription m_tagsChanged;
    std::unique_ptr<CTypeAhead> m_typeAhead;
    CString m_lastHotelName;
    std::unique_ptr<CMainBarInfoPages> m_infoPages;
};
