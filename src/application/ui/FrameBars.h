#pragma once

// The main frame's bars: the customer tab strip, the blue strip, the search bar and the
// flight-only bar with their export hubs, and which search bar serves the current workspace.
// They stand in the frame's sizer above the client area; a language switch makes them anew.

#include <functional>
#include <memory>
#include <vector>

#include "application/ui/FrameBarSet.h"

class CBarExportHost;
class ICustomerTabHost;
class IFrameWindow;
class ISearchBarFrame;
class wxBoxSizer;

class CFrameBars final : public IFrameBarSet
{
public:
    struct SHost
    {
        IFrameWindow& frame;
        ICustomerTabHost& tabHost;
        ISearchBarFrame& searchFrame;
        // The blue strip's add-view command.
        std::function<void()> showClosedWidgets;
        // A travel-type radio of a search bar.
        std::function<void(int port)> portChanged;
    };

    explicit CFrameBars(SHost host);
    ~CFrameBars();

    // Each is inserted into `sizer` at `position`.
    void CreateTabStrip(wxBoxSizer& sizer, int position);
    void CreateBlueBar(wxBoxSizer& sizer, int position);
    // The two search bars below the strips; the main one serves.
    void CreateSearchBars(wxBoxSizer& sizer);
    void DestroyBars(wxBoxSizer& sizer);

    CTabDlgBar* GetTabStrip() const override { return m_tabStrip; }
    COfferDlgBarBlau* GetBlueBar() const override { return m_blueBar; }
    COfferDlgBar* GetMainBar() const override { return m_mainBar; }
    COfferDlgBarNurFlug* GetFlightBar() const override { return m_flightBar; }
    COfferDlgBarBase* GetCurrentBar() const override { return m_currentBar; }
    void SetCurrentBar(COfferDlgBarBase* bar) override { m_currentBar = bar; }

private:
    SHost m_host;
    CTabDlgBar* m_tabStrip = nullptr;
    COfferDlgBarBlau* m_blueBar = nullptr;
    COfferDlgBar* m_mainBar = nullptr;
    COfferDlgBarNurFlug* m_flightBar = nullptr;
    COfferDlgBarBase* m_currentBar = nullptr;
    // The export hubs of the main and the flight-only bar, made with the bars.
    std::vector<std::unique_ptr<CBarExportHost>> m_barExports;
};
