#pragma once

// The flight-only search bar (template 356): the travel-type row of every bar, "Eingaben
// leeren" and a second row of three sub-tab radios — charter flights, one-way flights and
// scheduled flights. The charter and one-way choices each have a sub tab below the radios;
// scheduled flights have none (the main frame shows their web page). The bar keeps the choice,
// hands the form over between the tabs and forwards the bar interface to the tab it shows. Its
// height follows that tab.

#include <functional>
#include <memory>
#include <vector>

#include "search/ODDLGDATA.h"
#include "search/ui/OfferDlgBarBase.h"

class CODBNurFlugSubTabBase;
class CODBNurFlugSubTabCharter;
class CODBNurFlugSubTabOneway;

class COfferDlgBarNurFlug : public COfferDlgBarBase
{
public:
    // The sub-tab kinds.
    static constexpr int kCharterTab = 1;
    static constexpr int kOneWayTab = 2;
    static constexpr int kScheduledFlights = 3;
    // One row of the sub-tab table: its radio and label, kind, the feature bits that hide it
    // (in feature word 0 and in feature word 1) and the label's text.
    struct SSubTabRow
    {
        int radioId;
        int labelId;
        int kind;
        DWORD hiddenByFeatures0;
        DWORD hiddenByFeatures1;
        UINT textId;
        int referenceRadioId;  // the travel-type radio it is placed under
    };
    static const SSubTabRow g_flightSubTabs[3];
    // The travel-type code of a sub-tab kind (652, 666, 667).
    static int TravelCodeOf(int kind);

    COfferDlgBarNurFlug(wxWindow* parent, ISearchContext& context);
    ~COfferDlgBarNurFlug() override;

    int GetBarKind() const override { return 4; }

    // ---- the bar interface
    int GetShowAll() const override;
    void SetShowAll(int value) override;
    int GetFlightPort() const override;
    int GetSubTabCount() const override;
    void SetPriceLabel(const CString& label) override;
    int ShowTravelType(int kind, int clicked) override;
    CString GetParams(int kind, int flag = 0, const CString& operators = {}) override;
    bool IsNameSearchFocused() const override;
    bool UsesFlightGrids() const override;
    bool IsOneWayTab() const override;
    void ApplySearchData(const ODDLGDATA& data, int mode) override;
    void SetDlgData(const ODDLGDATA& data, int port) override;
    void GetDlgData(ODDLGDATA& data) override;
    void GetSearchData(ODDLGDATA& data) override;
    void LayoutControls() override;
    CString GetPersonsParam(const CString& prefix, int flag) const override;
    void SearchReturnFlights() override;
    void SetChosenFlight(int kind, const COneWayFlight& flight, bool showInfo) override;
    void SetDestinationText(const CString& record, int start) override;
    void ShowDepartureCalendar() override;
    void ShowReturnCalendar() override;
    void OnRadio3() override;
    void ResetForm() override;
    void ClosePopups(int flags) override;
    LRESULT GetVacancyUrl(WPARAM wParam, LPARAM lParam) override;
    void UpdateTravelTypeLabels(int kind) override;
    wxWindow* FormWindow() override;

    // ---- the sub tabs
    void SwitchSubTab(int kind);
    void OnCharterRadio();
    void OnOnewayRadio();
    void OnScheduledRadio();
    // UM_STARTSEARCH: the shown tab's search of the grid kind wParam; returns 0.
    LRESULT OnFlightSearch(WPARAM wParam, LPARAM lParam);
    // UM_REGIONCHOSEN (lParam a CString "key;name;country ref"): the offers of a region; -1
    // unless the charter tab is shown.
    LRESULT OnRegionChosen(LPARAM lParam);

    int GetSubTab() const { return m_nSubTab; }
    CODBNurFlugSubTabBase* GetCurrentSubTab() const { return m_pCurSubTab; }
    CODBNurFlugSubTabCharter* GetCharterTab() const { return m_tabCharter; }
    CODBNurFlugSubTabOneway* GetOnewayTab() const { return m_tabOneway; }
    const std::vector<int>& GetSubTabs() const { return m_vecSubTabs; }
    // The height the bar needs for the tab it shows (the frame's layout reads it as the bar's
    // minimum height).
    int CalcBarHeight() const;
    // The Yes/No question of the tabs (tests replace it).
    void SetQuestionBox(std::function<bool(UINT stringId)> ask) { m_ask = std::move(ask); }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class CTabHost;

    void CreateSubTabs();
    void PlaceSubTabs();
    void ApplyBarHeight();
    void RedrawSubTabLabels();
    void ShowCalendarOfTab(int kind, int weekdayId);
    void DestroyBookingFrame();
    const SSubTabRow* RowOfKind(int kind) const;

    std::unique_ptr<CTabHost> m_tabHost;
    int m_nSubTab = kCharterTab;
    CODBNurFlugSubTabBase* m_pCurSubTab = nullptr;
    CODBNurFlugSubTabCharter* m_tabCharter = nullptr;
    CODBNurFlugSubTabOneway* m_tabOneway = nullptr;
    ODDLGDATA m_odFlight;
    std::vector<int> m_vecSubTabs;
    std::function<bool(UINT)> m_ask;
};
