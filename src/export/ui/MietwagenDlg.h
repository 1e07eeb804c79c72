#pragma once

// The car-rental dialog of a search bar (modeless, one per bar): the agent corrects the pick-up
// station, the first rental day and the number of days, asks the car-rental partner for its
// cars and the station's conditions, chooses a car and books it. The booking goes to the own
// booking mask as its booking document (through the bar's booking hand-over), not to the
// partner.
//
// The partner is asked on a worker thread; the dialog stays usable and takes the answer when it
// arrives (a dialog closed in between gets nothing, and its close ends the request). Escape and
// "Schließen" close the dialog; only "Buchen" books, and only with a chosen car and a valid
// first day.

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "export/CarRentalSearch.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "search/ui/BarCarRental.h"
#include "search/ui/OfferDlgBarBase.h"

class CSslConnection;
class IExportContext;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxSpinEvent;
class wxStaticBoxSizer;
class wxTextCtrl;

class CMietwagenDlg : public wxDialog
{
public:
    static constexpr int IDD = 136;
    static constexpr int IDC_CLOSE = 1;
    static constexpr int IDC_BOOK = 2;
    static constexpr int IDC_SEARCH = 1024;
    static constexpr int IDC_CONDITIONS = 1025;
    static constexpr int IDC_CARS = 1016;
    static constexpr int IDC_START = 1017;
    static constexpr int IDC_START_SPIN = 1019;
    static constexpr int IDC_DAYS = 1008;
    static constexpr int IDC_DAYS_SPIN = 1020;
    static constexpr int IDC_STATION = 1009;

    CMietwagenDlg(wxWindow* parent, const IExportContext& context, COfferDlgBarBase& bar);
    ~CMietwagenDlg() override;

    // Opens the bar's dialog (at the bar's stored place) or brings up the one it has, filled
    // with `start`. The search bars' car-rental command.
    static void Open(
        const IExportContext& context, COfferDlgBarBase& bar, const COfferDlgBarBase::SCarRentalStart& start);
    // The bars' car-rental command: Open, with the dialogs reading `context`. The application
    // hands it to the search windows' context (the bars lie below the export windows).
    class CBarOpener final : public IBarCarRental
    {
    public:
        explicit CBarOpener(const IExportContext& context)
            : m_context(context)
        { }
        void Open(COfferDlgBarBase& bar, const COfferDlgBarBase::SCarRentalStart& start) override
        {
            CMietwagenDlg::Open(m_context, bar, start);
        }

    private:
        const IExportContext& m_context;
    };

    void SetSearchData(const CString& station, const CString& startDate, int days, int persons);
    void OnSearch();
    // Books the chosen car at the station its list was asked for (an edit of the station field
    // after the search does not move the car), from the first day of the field.
    void OnBook();
    // Whether a partner request runs.
    bool IsSearching() const { return m_worker.joinable() && !m_outcomeTaken; }

    wxListCtrl* Cars() const { return m_cars; }
    CString ConditionText() const;

private:
    struct SJob
    {
        std::mutex mutex;
        std::optional<SCarRentalOutcome> outcome;
        std::vector<CString> logLines;
    };

    void BuildControls();
    wxStaticBoxSizer* BuildSettings();
    void OnCharHook(wxKeyEvent& event);
    void OnStartSpin(int step);
    void OnDaysSpin(int step);
    void OnCarSelected(wxListEvent& event);
    LRESULT OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowOutcome(const SCarRentalOutcome& outcome);
    void FitColumns();
    SPriceStyle PriceStyle() const;
    void ShowMessage(const CString& text);
    // The first rental day of the field; a missing or malformed one is reported.
    std::optional<std::tm> GetStartDate(bool report);
    int Days() const;
    CString Field(int id) const;
    void SetField(int id, const CString& text);
    void EndWorker();
    // Stores the place with the bar and destroys the dialog.
    void Dismiss();

    // The bar may go first (the program ends): the dialog then books nothing and stores nothing.
    const IExportContext& m_context;
    wxWeakRef<COfferDlgBarBase> m_bar;
    CMessageTarget m_target;
    std::shared_ptr<CSslConnection> m_connection;
    std::shared_ptr<SJob> m_job;
    std::thread m_worker;
    bool m_outcomeTaken = true;
    CString m_station;          // the station whose conditions are shown
    CString m_searchedStation;  // the station of the running search
    CString m_listStation;      // the station the listed cars are offered at
    CString m_persons = L"1";
    std::array<int, 6> m_columnWidths{};  // the stored widths of the list's columns
    wxListCtrl* m_cars = nullptr;
    wxButton* m_book = nullptr;
    wxButton* m_search = nullptr;
    wxTextCtrl* m_conditions = nullptr;
};
