/*
 * Creates, wires up and destroys the frame's four bars. The strips are made one by one at
 * positions the caller gives, the two search bars together at fixed positions behind them.
 * CreateSearchBars also gives each search bar its export hub and handlers, and leaves the main bar
 * shown and current. DestroyBars takes all four down, after which the getters return null until
 * the bars are created again.
 */
#include "application/ui/FrameBars.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <initializer_list>

#include "application/OfferViewApp.h"
#include "application/ShellContext.h"
#include "application/ui/FrameSupport.h"
#include "application/ui/FrameWindow.h"
#include "export/ui/BarExportHost.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/ui/TabDlgBar.h"

CFrameBars::CFrameBars(SHost host)
    : m_host(std::move(host))
{ }

// Defined here because the header only forward-declares CBarExportHost, and the unique_ptrs need
// the full type to delete it.
CFrameBars::~CFrameBars() = default;

void CFrameBars::CreateTabStrip(wxBoxSizer& sizer, int position)
{
    m_tabStrip =
        new CTabDlgBar(&m_host.frame.Window(), ApplicationShellContext(), m_host.frame.GetSafeHwnd(), &m_host.tabHost);
    sizer.Insert(position, m_tabStrip, 0, wxEXPAND);
}

void CFrameBars::CreateBlueBar(wxBoxSizer& sizer, int position)
{
    m_blueBar = new COfferDlgBarBlau(&m_host.frame.Window());
    m_blueBar->SetAddViewHandler(m_host.showClosedWidgets);
    sizer.Insert(position, m_blueBar, 0, wxEXPAND);
}

void CFrameBars::CreateSearchBars(wxBoxSizer& sizer)
{
    // They stand below the tab strip and the blue bar, above the workspaces.
    COfferViewApp& app = *AfxGetApp();
    wxFrame* parent = &m_host.frame.Window();
    // A screen 1279 wide gets 193, one of 1280 gets 352.
    m_mainBar = new COfferDlgBar(parent, app.SearchContext(), FrameSupport::PrimaryScreenWidth() < 1280 ? 193 : 352);
    m_flightBar = new COfferDlgBarNurFlug(parent, app.SearchContext());
    // Positions 2 and 3 require that the sizer already holds at least two items, so the strips
    // come first.
    sizer.Insert(2, m_mainBar, 0, wxEXPAND);
    sizer.Insert(3, m_flightBar, 0, wxEXPAND);
    m_flightBar->UpdateTravelTypeLabels(1);
    m_flightBar->Hide();
    m_barExports.clear();
    for (COfferDlgBarBase* bar :
        {static_cast<COfferDlgBarBase*>(m_mainBar), static_cast<COfferDlgBarBase*>(m_flightBar)}) {
        m_barExports.push_back(std::make_unique<CBarExportHost>(app.ExportContext(), *bar));
        // The bar gets a plain pointer while m_barExports owns the host. Growing the vector moves
        // the unique_ptrs, not the hosts, so the first bar's pointer stays valid.
        bar->SetExportHub(&m_barExports.back()->Hub());
        bar->SetPortChangedHandler(m_host.portChanged);
        bar->SetFrame(&m_host.searchFrame);
        // Hand-overs that arrive as text (a car booked for the mask) reach the frame from here.
        bar->SetMainWindowTarget(m_host.frame.GetSafeHwnd());
    }
    m_mainBar->UpdateTravelTypeLabels(0);
    m_mainBar->LayoutControls();
    m_mainBar->Show();
    m_currentBar = m_mainBar;
}

void CFrameBars::DestroyBars(wxBoxSizer& sizer)
{
    // Needs all four bars to exist: none is checked for null.
    for (wxWindow* bar : std::initializer_list<wxWindow*>{m_tabStrip, m_blueBar, m_mainBar, m_flightBar}) {
        sizer.Detach(bar);
        bar->Destroy();
    }
    m_tabStrip = nullptr;
    m_blueBar = nullptr;
    m_mainBar = nullptr;
    m_flightBar = nullptr;
    m_currentBar = nullptr;
}
