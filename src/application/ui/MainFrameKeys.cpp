/*
 * Handles the main window's keys and keyboard focus. The constructor binds three frame events:
 * OnCharHook sends a key to the Tab ring, the pane ring or the tab strip, OnChildFocus remembers
 * where the focus was, and OnMenuOpen acts on the F10 flag that OnCharHook left. Both rings draw
 * their windows from RegionsOf, which reads the frame's current bar, grids and workspace at the
 * moment of the call. RestoreFocus, KeepFocus and FocusFirstField use the remembered window or the
 * search bar to find a control when the focus has to be given anew.
 */
#include "application/ui/MainFrameKeys.h"

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

#include "application/ui/MainFrame.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "offers/ui/VakanzListView.h"
#include "platform/wx/TabOrder.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/ColorTabCtrl.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/TabDlgBar.h"

namespace {

// The grid kinds in the order Tab visits them: regions, hotels, offers, outbound and return
// flights.
constexpr int kGridKindsInTabOrder[] = {0, 1, 2, 3, 4};

// A field the agent types into (the travel-type radios and the check boxes before it are not).
bool IsTextField(const wxWindow* window)
{
    // A read-only text control is passed over; a combo box counts whether or not its text can be
    // edited.
    if (const auto* edit = dynamic_cast<const wxTextCtrl*>(window))
        return edit->IsEditable();
    return dynamic_cast<const wxComboBox*>(window) != nullptr;
}

// Searches depth first and returns the first match. A hidden window ends the search of its whole
// branch, so a list on a hidden page is not found.
wxWindow* ShownVacancyList(wxWindow* window)
{
    if (window == nullptr || !window->IsShown())
        return nullptr;
    // IsShown tells only about the window itself; a parent above the search root may still be
    // hidden, hence the second test.
    if (dynamic_cast<CVakanzListView*>(window) != nullptr)
        return window->IsShownOnScreen() ? window : nullptr;
    for (wxWindow* child : window->GetChildren()) {
        // Dialogs and floating frames are children in wx too, but they are no part of the
        // workspace's area.
        if (child->IsTopLevel())
            continue;
        if (wxWindow* found = ShownVacancyList(child))
            return found;
    }
    return nullptr;
}

// The buttons over a grid (map, refresh, comments, tags) come after it on the Tab road, left
// to right as they show.
std::vector<wxWindow*> ButtonsBeside(CStdGrid* grid)
{
    std::vector<wxWindow*> buttons;
    // A grid whose parent is not a CGridView has no such buttons and gives an empty list, as does
    // a null grid.
    const auto* view = grid != nullptr ? dynamic_cast<CGridView*>(grid->GetParent()) : nullptr;
    if (view == nullptr)
        return buttons;
    for (int id : {CGridView::IdComments, CGridView::IdTags, CGridView::IdMap, CGridView::IdRefresh})
        if (wxWindow* button = view->GetButton(id))
            buttons.push_back(button);
    // Sorted by the x position in the parent, so the ids above may stand in any order; buttons
    // with the same x keep the order of that list.
    std::stable_sort(buttons.begin(), buttons.end(),
        [](const wxWindow* left, const wxWindow* right) { return left->GetPosition().x < right->GetPosition().x; });
    return buttons;
}

// True for F6 and Shift+F6; with Ctrl or Alt held, a modifier bit is left after the mask and the
// key is not taken.
bool IsPaneKey(const wxKeyEvent& event)
{
    return event.GetKeyCode() == WXK_F6 && (event.GetModifiers() & ~wxMOD_SHIFT) == 0;
}

}  // namespace

// The rings get functions and not finished lists, because the bar, the grids and the workspace
// change while this object lives.
CMainFrameKeys::CMainFrameKeys(CMainFrame& frame)
    : m_frame(frame)
    , m_ring([this] { return Regions(); })
    , m_panes([this] { return Panes(); })
{
    m_frame.Bind(wxEVT_CHAR_HOOK, &CMainFrameKeys::OnCharHook, this);
    m_frame.Bind(wxEVT_CHILD_FOCUS, &CMainFrameKeys::OnChildFocus, this);
    m_frame.Bind(wxEVT_MENU_OPEN, &CMainFrameKeys::OnMenuOpen, this);
}

std::vector<wxWindow*> CMainFrameKeys::Regions() const
{
    return RegionsOf(true);
}

std::vector<wxWindow*> CMainFrameKeys::Panes() const
{
    return RegionsOf(false);
}

std::vector<wxWindow*> CMainFrameKeys::RegionsOf(bool withGridButtons) const
{
    std::vector<wxWindow*> regions;
    // Drops null windows and repeats. If two kinds gave the same grid, it would keep its first
    // place and not be a stop twice.
    const auto add = [&regions](wxWindow* window) {
        if (window != nullptr && std::find(regions.begin(), regions.end(), window) == regions.end())
            regions.push_back(window);
    };
    add(m_frame.Bars().GetCurrentBar());
    for (int kind : kGridKindsInTabOrder) {
        CStdGrid* grid = m_frame.GetGrid(kind);
        add(grid);
        // The buttons directly follow their own grid, so Tab reaches them before the next grid.
        if (withGridButtons)
            for (wxWindow* button : ButtonsBeside(grid))
                add(button);
    }
    if (const SPLITTER* workspace = m_frame.GetCurrentWorkspace()) {
        wxWindow* root = workspace->pGadgetsFrame != nullptr ? static_cast<wxWindow*>(workspace->pGadgetsFrame)
                                                             : static_cast<wxWindow*>(workspace->pSplitter);
        add(ShownVacancyList(root));
    }
    return regions;
}

// A key that is acted on returns without Skip, so the focused control does not get it as well.
// When a ring or the strip declines, the key falls through to the next test and at last to Skip.
void CMainFrameKeys::OnCharHook(wxKeyEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    // Set anew at each key, so any key after F10 clears it again.
    m_menuBarByKey = event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_NONE;
    if (const int step = TabOrder::TabStep(event); step != 0 && m_ring.Step(focus, step > 0))
        return;
    if (IsPaneKey(event) && m_panes.Jump(focus, !event.ShiftDown()))
        return;
    if (const int step = TabOrder::PageStep(event);
        step != 0 && !IsInsideWorkspaceNotebook(focus) && SelectNeighbourTab(step))
        return;
    event.Skip();
}

// GTK opens the first menu of the bar at F10 with none of its items selected, so that the agent
// would need a key more before the arrows and Return work: the first item is selected as the
// menu opens.
void CMainFrameKeys::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    wxMenu* menu = event.GetMenu();
    // Lets through just a top-level menu of the bar: a submenu has a parent, a context menu has no
    // menu bar.
    if (!m_menuBarByKey || menu == nullptr || menu->GetParent() != nullptr || menu->GetMenuBar() == nullptr ||
        menu->m_menu == nullptr)
        return;
    // Used up by the first menu, so that one opened later with the mouse gets no selection.
    m_menuBarByKey = false;
    gtk_menu_shell_select_first(GTK_MENU_SHELL(menu->m_menu), TRUE);
}

void CMainFrameKeys::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || !m_frame.IsDescendant(focus))
        return;
    m_lastFocus = focus;
    // Walks up from the focused control to the frame. Without a result view on the way, as in the
    // search bar, m_activeView keeps the earlier one.
    for (wxWindow* window = focus; window != nullptr && window != &m_frame; window = window->GetParent()) {
        if (auto* view = dynamic_cast<CGridView*>(window)) {
            m_activeView = view;
            return;
        }
    }
}

CGridView* CMainFrameKeys::ActiveView() const
{
    // The weak reference turns null when the view is destroyed, and the cast then gives null too.
    return dynamic_cast<CGridView*>(m_activeView.get());
}

bool CMainFrameKeys::SelectNeighbourTab(int step)
{
    CTabDlgBar* strip = m_frame.Bars().GetTabStrip();
    if (strip == nullptr)
        return false;
    // The tab for adding a customer is not a stop.
    const int count = strip->GetTabCount() - (strip->HasAddTab() ? 1 : 0);
    // With a single tab the key counts as handled though nothing moves; with none it is passed on.
    if (count < 2)
        return count == 1;
    // Brings a missing selection (-1) to 0 and an index past the counted tabs to the last one.
    const int current = std::clamp(strip->GetCurSel(), 0, count - 1);
    // The added count keeps the remainder from going negative: with 3 tabs, tab 0 and step -1, (-1
    // % 3 + 3) % 3 gives 2, the last tab.
    strip->SelectTab(((current + step) % count + count) % count, false);
    return true;
}

bool CMainFrameKeys::IsInsideWorkspaceNotebook(const wxWindow* window) const
{
    for (; window != nullptr && window != &m_frame; window = window->GetParent()) {
        if (dynamic_cast<const wxBookCtrlBase*>(window) != nullptr)
            return true;
    }
    return false;
}

bool CMainFrameKeys::RestoreFocus()
{
    wxWindow* last = m_lastFocus.get();
    // The window may live on but have moved to another frame, be on a hidden page or be disabled;
    // then the search bar is tried.
    if (last != nullptr && m_frame.IsDescendant(last) && last->IsShownOnScreen() && last->IsEnabled()) {
        last->SetFocus();
        return true;
    }
    return FocusFirstField();
}

void CMainFrameKeys::KeepFocus()
{
    if (wxWindow* focus = wxWindow::FindFocus();
        focus != nullptr && m_frame.IsDescendant(focus) && focus->IsShownOnScreen())
        return;
    if (RestoreFocus())
        return;
    if (CTabDlgBar* strip = m_frame.Bars().GetTabStrip(); strip != nullptr && strip->GetTabControl() != nullptr)
        strip->GetTabControl()->SetFocus();
}

bool CMainFrameKeys::FocusFirstField()
{
    wxWindow* bar = m_frame.Bars().GetCurrentBar();
    wxWindow* field = bar != nullptr && bar->IsShownOnScreen() ? TabOrder::FirstIn(bar, true) : nullptr;
    // Ends at the first text field or, with null, when the bar has no further control; the ring's
    // Home is then the fallback.
    while (field != nullptr && !IsTextField(field))
        field = TabOrder::NextWithin(bar, field, true);
    if (field == nullptr)
        field = m_ring.Home();
    if (field == nullptr)
        return false;
    TabOrder::Focus(field);
    return true;
}
