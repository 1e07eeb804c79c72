#pragma once

// The rules of the main search bar's form without windows: which controls each travel type
// shows, the contents of its lists and the selections they keep in the profile section "UI",
// the set-up and reset of the form, the user's default search, and the copying between the form
// and a tab's ODDLGDATA. The bar pulls its controls into the form, runs an operation here and
// pushes the changed controls back; what needs windows or the application (popups, the web view,
// the button colours) goes through IMainBarFormHost.
//
// Travel-type kinds: 0 package / last minute (also FAMILY), 1 charter, 2 hotel only, 3 holiday
// homes, 4 cruise.

#include <map>

#include "common/UserDefaults.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ODDLGDATA.h"
#include "search/SearchBarState.h"
#include "search/SearchEnvironment.h"
#include "search/SearchForm.h"
#include "search/SearchResultGrid.h"
#include "search/TransferComboBox.h"

class IMainBarFormHost
{
public:
    virtual ~IMainBarFormHost() = default;
    // Profile section "UI".
    virtual int GetProfileInt(const wchar_t* name, int defaultValue) = 0;
    virtual void WriteProfileInt(const wchar_t* name, int value) = 0;
    // The user's default search.
    virtual const SUserDefaults& GetUserDefaults() = 0;
    // The application's pending-request flags.
    virtual DWORD GetPendingRequests() = 0;
    virtual void ClearPendingRequests() = 0;
    // Whether the agency-tag store holds taggings.
    virtual bool AgencyTagsHaveTaggings() = 0;
    // A click on the hotel-only radio, posted to the bar (holiday homes without the product).
    virtual void PostHotelOnlyClick() = 0;
    // The tag check boxes read their captions and checks from the tag store again.
    virtual void RefreshTagChecks() = 0;
    virtual void ReloadCurrentWebView() = 0;
    virtual void ShowNews(const CString& url) = 0;
    // Publishes the search context of the form (trigger 1: a new customer).
    virtual void PublishSearchContext(int trigger) = 0;
    virtual void DestroyBookingRequestFrame() = 0;
};

class CMainBarForm
{
public:
    // Switch and feature bits the form reads.
    static constexpr DWORD kSwitchFollowThrough = 0x2;      // first switch word
    static constexpr DWORD kSwitchDefaultsOnReset = 0x8;    // first switch word
    static constexpr DWORD kSwitchDefaultsOnNewTab = 0x10;  // first switch word
    static constexpr DWORD kSwitchDefaultsStored = 0x20;    // first switch word
    static constexpr DWORD kSwitchShowNews = 0x4000;        // first switch word
    static constexpr DWORD kSwitchDevelopment = 0x200000;   // first switch word
    static constexpr DWORD kSwitch2OperatorSetMode = 0x20;  // second switch word
    static constexpr DWORD kSwitch2OperatorSetsDefined = 0x40;
    static constexpr DWORD kFeature0HolidayHomes = 0x100;
    static constexpr DWORD kFeature1NoOperatorSets = 0x4;
    static constexpr DWORD kFeature1Xva = 0x20;
    static constexpr DWORD kFeature1NoTransfer = 0x100;
    static constexpr DWORD kFeature1NoAttributes = 0x200;
    static constexpr DWORD kFeature1HotelTags = 0x10000;
    static constexpr DWORD kFeature1AgencyTags = 0x800000;
    static constexpr DWORD kFeature1FirstSetAlways = 0x1000000;
    static constexpr DWORD kPendingKeepIffHotel = 0x400;

    // What LayoutControls decided for the operator free-text field 1000.
    enum class EOperatorLayout
    {
        Unchanged,  // no "W" button
        FreeText,   // widened to the right edge of the departure field 2015, shown
        Sets        // ends 2 pixels left of the "W" button, hidden
    };

    CMainBarForm(CSearchForm& form, SSearchBarState& state, SSearchEnvironment& environment, IMainBarFormHost& host);

    // Set before an operation: the result grids of the current tab (nullptr: none).
    void SetFrame(ISearchBarFrame* frame) { m_frame = frame; }

    // 1, or 0 for a kind above 4. `clicked`: a travel-type radio was clicked (else a stored form
    // is applied). The code text must still be the old one.
    int ShowTravelType(int kind, bool clicked);
    EOperatorLayout LayoutControls();
    void LoadForm();
    // False for city trips: the web view was reloaded and the form left alone.
    bool ResetForm();
    void ApplyUserDefaults();
    void GetDlgData(ODDLGDATA& data);
    void SetDlgData(const ODDLGDATA& data);
    void GetSearchData(ODDLGDATA& data) const;
    void ApplySearchData(const ODDLGDATA& data);
    void InitSearchData(ODDLGDATA& data) const;
    CString GetDurationText() const { return m_form.GetText(1078); }

    // The tag controls of the current travel type again (the tag stores changed): the hotel-tag
    // button and checks, and the agency-tag combo, which shows only while the agency store has
    // taggings. Left alone for codes without a form of their own (city trips).
    void ShowTagsAgain();

    // The "W" switch between operator sets and free text.
    void ToggleOperatorMode();
    // The free-text operator field in use (a page names the operators of its search); a form
    // in operator-set mode turns to free text, as the "W" switch does.
    void UseTypedOperators();
    // The set check boxes and the operator mode from the user's default search.
    void ApplyDefaultOperatorSets();

    // Drop-down buttons (1044, 2361, 2401): true active colour, false inactive; absent: untouched.
    const std::map<int, bool>& ButtonColours() const { return m_buttonActive; }
    void SetButtonActive(int id, bool active) { m_buttonActive[id] = active; }

    // The kind of a travel-type code (may be above 4 for codes without a form of their own).
    static int KindOfCode(int code);
    // The radio checked for a travel-type code.
    static int RadioOfCode(int code);

    int GetBasketCount() const { return m_basketCount; }

private:
    bool OperatorSetMode() const { return (m_env.dwSwitches2 & kSwitch2OperatorSetMode) != 0; }
    void SetOperatorSetMode(bool on);
    bool HolidayHomeCode() const { return m_state.strPort == L"655"; }

    void FillBoard(int kind);
    void FillRoom(int kind);
    void FillStars();
    void FillAdults(int kind);
    void FillTransfer(DWORD mask);
    void SelectTransferByBit(DWORD bit);
    void SelectTransferByCode(int code);
    void SelectStored(int id, const wchar_t* key, int fallback, int validUpTo);
    void ShowByKind(int kind);
    void ShowOperatorFields(int kind);
    void ShowTags(int kind);
    void ShowAttributesButton(int kind);
    void SetNumberOrEmpty(int id, int value);
    void ResetLists();
    void ResetGrids();
    void ApplyDefaultValues(const SUserDefaults& defaults);

    CSearchForm& m_form;
    SSearchBarState& m_state;
    SSearchEnvironment& m_env;
    IMainBarFormHost& m_host;
    ISearchBarFrame* m_frame = nullptr;
    std::map<int, bool> m_buttonActive;
    DWORD m_transferMask = CTransferComboBox::kDefaultMask;
    int m_basketCount = 0;
};
