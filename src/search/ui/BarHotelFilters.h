#pragma once

// The hotel filters and operator sets of the main search bar: the four feature checks and the
// attribute words, the attribute dialogs, the extended hotel search by ratings, the hotel-tag
// search with its four quick tag checks, the agency-tag combo, the operator-set checks (the "W"
// toggle between sets and free text is a rule of the bar's form), and their tooltips. The bar creates the controls (its template) and hands their
// commands and messages to this class; the filter state lives in the bar's SSearchBarState.
//
// Every control is looked up by id in the bar when used, and skipped when the template lacks it.
// At most one popup is open at a time: opening one first closes the bar's popups.

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchBarState.h"
#include "search/SearchEnvironment.h"
#include "search/SearchTagStore.h"

class wxWindow;
class wxRect;
class wxWindowDestroyEvent;
class CVRColorButton;
class CHotelATT2;
class CObjektATT2;
class CErweiterteHotelSuche;
class CHoteltagsSearchDlg;
class ISearchContext;

// What the filters ask of the bar and the application; empty members keep the defaults.
struct SBarFilterServices
{
    // The bar's ClosePopups without flags (default: the filters' own popups).
    std::function<void()> closeBarPopups;
    // The settings where the agent defines operator sets (default: the main window's settings).
    std::function<void()> openOperatorSetSettings;
    // A message box with a string-table text (default: a wx message box).
    std::function<void(UINT stringId)> showMessage;
    // Whether the session's AGV handling is 2 (default: the application's session).
    std::function<bool()> isAgvHandling2;
};

class CBarHotelFilters
{
public:
    static constexpr COLORREF ActiveColour = RGB(251, 125, 0);
    static constexpr COLORREF InactiveColour = RGB(183, 183, 255);

    // `bar`: the main bar window holding the controls (found by id); `messageTarget`: the bar's
    // message target, which receives UM_ATTRIBUTESCLOSED, UM_HOTELSEARCHOK, UM_HOTELSEARCHCLOSED
    // and UM_TAGSEARCHCLOSED from the popups.
    CBarHotelFilters(ISearchContext& context, wxWindow* bar, HWND messageTarget, SSearchBarState& state);
    ~CBarHotelFilters();
    CBarHotelFilters(const CBarHotelFilters&) = delete;
    CBarHotelFilters& operator=(const CBarHotelFilters&) = delete;

    // Reads the session words the filters depend on (feature word 1, the second switch word).
    void SetEnvironment(const SSearchEnvironment& environment);
    const SSearchEnvironment& Environment() const { return m_env; }
    // The application's hotel-tag and agency-tag stores (null: an empty store). Fills the
    // agency-tag combo and refreshes the tag checks and tooltips.
    void SetTagStores(const ISearchTagStore* hotelTags, const ISearchTagStore* agencyTags);
    void SetServices(SBarFilterServices services);

    // A command of one of the filter controls (2024-2027, 1043, 1044, 2401, 2361, 2362-2365,
    // 2246-2249, 2393). False when the id is not a filter control.
    bool OnCommand(int id);
    // UM_ATTRIBUTESCLOSED, UM_HOTELSEARCHOK, UM_HOTELSEARCHCLOSED, UM_TAGSEARCHCLOSED.
    // False for other messages.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Closes the attribute dialog, the extended hotel search and the tag search (ClosePopups).
    void ClosePopups();
    bool IsPopupOpen() const;
    CHotelATT2* GetHotelAttributesDlg() const { return m_hotelDlg; }
    CObjektATT2* GetObjektAttributesDlg() const { return m_objektDlg; }
    CErweiterteHotelSuche* GetHotelSearchDlg() const { return m_searchDlg; }
    CHoteltagsSearchDlg* GetTagSearchDlg() const { return m_tagDlg; }

    // The feature checks from the stored words (true: holiday homes).
    void UpdateFeatureChecks(bool holidayHomes);
    void UpdateTagChecks();
    // The tag checks' widest widths: a whole line of the bar.
    void ShareTagRoom();
    // Colours 2401 by the stored extended search; with `flip` its arrow shows whether the popup
    // is open.
    void UpdateHotelSearchButton(bool flip);
    void UpdateAttributesButton();
    // Tooltip text of a filter control; empty when it has none.
    CString GetToolTipText(int id) const;
    // Gives the filter controls their tooltips.
    void ApplyToolTips();
    // The agency-tag combo: "Ketten-Attribute" (no tag), then the defined agency tags.
    void FillAgencyTagCombo();
    // Shows the bar's agency-tag choice in the combo (a tab's own form came back).
    void ShowAgencyTagChoice();

private:
    bool IsHolidayHomes() const;
    wxWindow* Control(int id) const;
    CVRColorButton* ColorButton(int id) const;
    void ColourButton(int id, bool active);
    void SetArrow(int id, bool popupOpen);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void ShowControl(int id, bool show);
    wxRect ScreenRect(int id) const;
    void CloseBarPopups();

    void OnFeatureCheck(int id);
    void OnAttributesActiveCheck();
    void OnAttributesButton();
    void OnAttributesClosed(WPARAM wParam);
    void OnHotelSearchButton();
    void OnHotelSearchOk();
    void OnHotelTagButton();
    void OnTagCheck();
    void OnAgencyTagChanged();
    void OnOperatorSetCheck(int id);

    template <class Popup> Popup* Watch(Popup* popup);
    template <class Popup> void DestroyPopup(Popup*& popup);
    void OnPopupDestroyed(wxWindowDestroyEvent& event);
    void OnBarDestroyed(wxWindowDestroyEvent& event);
    void DestroyAttributesDlg();
    void DestroyHotelSearchDlg();
    void TakeTagsAndCloseTagSearch();
    void DestroyTagSearchDlg();

    ISearchContext& m_context;
    wxWindow* m_bar;
    HWND m_target;
    SSearchBarState& m_state;
    SSearchEnvironment m_env;
    SBarFilterServices m_services;
    const ISearchTagStore* m_hotelTags;
    const ISearchTagStore* m_agencyTags;
    CHotelATT2* m_hotelDlg = nullptr;
    CObjektATT2* m_objektDlg = nullptr;
    CErweiterteHotelSuche* m_searchDlg = nullptr;
    CHoteltagsSearchDlg* m_tagDlg = nullptr;
};
