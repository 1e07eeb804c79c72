#include "application/ui/SheetSettings.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

#include "application/OfferViewApp.h"
#include "application/ui/PageCrsSettings.h"
#include "application/ui/PageDefaultSearchSettings.h"
#include "application/ui/PageDoubleClickActionSettings.h"
#include "application/ui/PageMoreTrashSettings.h"
#include "application/ui/PageScheduledAirSettings.h"
#include "application/ui/PageVaSetSettings.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "common/SwitchBits.h"
#include "platform/wx/FocusVisible.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/wx/AccessibleLabels.h"
#include "platform/wx/NotebookTeardown.h"
#include "platform/wx/TabOrder.h"
#include "platform/wx/WxConversions.h"
#include "tags/TagStores.h"
#include "tags/ui/PageAgencytags.h"
#include "tags/ui/PageHoteltags.h"
#include "tags/ui/TagMessages.h"

namespace {

// Feature word 1: the agency's own tags (its page also needs AGV handling 2).
constexpr DWORD kFeature1AgencyTags = 0x800000;

const wxSize kSmallestSize(620, 520);
const int kDefaultWidth = 680;

void LabelButton(wxWindow& sheet, int id, UINT text)
{
    if (auto* button = dynamic_cast<wxButton*>(sheet.FindWindow(id)))
        button->SetLabel(ToWx(LoadAppText(text)));
}

}  // namespace

CSheetSettings::CSheetSettings(wxWindow* parent, CPushOptionsToSession* pusher, EPage startPage)
    : wxPropertySheetDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_HOTELMENU_SETTINGS)))
    , m_pusher(pusher)
{
    COfferViewApp* app = AfxGetApp();
    const DWORD features1 = app != nullptr ? app->Agent().m_session.GetFeatures2() : 0;
    wxBookCtrlBase* book = GetBookCtrl();
    auto* crs = new CPageCrsSettings(book, pusher);
    AddOwnPage(crs, IDS_SETTINGS_CRS_PAGE, CrsPage);
    AddOwnPage(new CPageDefaultSearchSettings(book), IDS_SETTINGS_DEFAULT_SEARCH_PAGE, DefaultSearchPage);
    AddOwnPage(new CPageDoubleClickActionSettings(book), IDS_SETTINGS_DOUBLE_CLICK_PAGE, DoubleClickPage);
    if ((features1 & Feature1::NoOperatorSetDefault) == 0)
        AddOwnPage(new CPageVaSetSettings(book), IDS_SETTINGS_OPERATOR_SET_PAGE, OperatorSetPage);
    // The tag pages and the pages of other parts go here.
    m_insertBefore = static_cast<int>(m_pages.size());
    if (app != nullptr && (features1 & Feature1::HotelTags) != 0)
        AddTagPage(new korvell::hoteltags::CPageHoteltags(book, app->TagStores().HotelTags()), HotelTagsPage);
    if (app != nullptr && (features1 & kFeature1AgencyTags) != 0 && app->Agent().m_session.IsAgvHandling2())
        AddTagPage(new korvell::agencytags::CPageAgencytags(book, app->TagStores().AgencyTags()), AgencyTagsPage);
    const int ownPagesAfter = static_cast<int>(m_pages.size());
    AddOwnPage(new CPageScheduledAirSettings(book), IDS_SETTINGS_SCHEDULED_AIR_PAGE, ScheduledAirPage);
    AddOwnPage(new CPageMoreTrashSettings(book, pusher), IDS_SETTINGS_MORE_PAGE, MorePage);
    m_insertBefore = ownPagesAfter;

    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    LabelButton(*this, wxID_OK, IDS_OK);
    LabelButton(*this, wxID_CANCEL, IDS_CANCEL);
    LabelButton(*this, wxID_APPLY, IDS_TAGPAGE_APPLY);
    LayoutDialog();
    SetMinSize(kSmallestSize);
    ShowFocusRingFromTheStart(*this);
    SizeForTabs();
    LayOutEveryPage();
    // A stored export choice that is none is shown repaired; Apply offers to keep the repair.
    m_applyOffered = crs->ExportChoiceRepaired();
    EnableApply(m_applyOffered);

    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        OnPageChanged();
    });
    for (int id : {wxID_OK, wxID_APPLY, wxID_CANCEL})
        Bind(wxEVT_BUTTON, &CSheetSettings::OnButton, this, id);
    // Escape and the close box ask first when a page holds edits not saved.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int selection = GetBookCtrl()->GetSelection();
        const SPage* page =
            selection >= 0 && selection < static_cast<int>(m_pages.size()) ? &m_pages[selection] : nullptr;
        if (event.GetKeyCode() == WXK_ESCAPE &&
            (page == nullptr || !page->hooks.takesEscape || !page->hooks.takesEscape())) {
            OnCloseRequest();
            return;
        }
        // The page keys turn the pages whichever control has the focus: a list on a page would
        // take Ctrl+PageDown for its own scrolling and keep the agent on that page.
        if (const int step = TabOrder::PageStep(event); step != 0) {
            GetBookCtrl()->AdvanceSelection(step > 0);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            OnCloseRequest();
        else
            event.Skip();
    });

    int start = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].kind == startPage)
            start = static_cast<int>(i);
    }
    book->ChangeSelection(static_cast<size_t>(start));
    OnPageChanged();
    NameControlsByTheirLabels(this);
    // GTK names a notebook by nothing; a reader says its tabs after the sheet's title.
    NameAccessibleControl(book, GetTitle());
}

CSheetSettings::~CSheetSettings()
{
    HideTabsForTeardown(GetBookCtrl());
}

void CSheetSettings::AddOwnPage(CSettingsPage* page, UINT caption, EPage kind)
{
    page->SetModifiedHandler([this] { PageModified(true); });
    SPage entry;
    entry.window = page;
    entry.own = page;
    entry.kind = kind;
    entry.hooks.apply = [page] { return page->OnApply(); };
    entry.hooks.hasUnsavedEdits = [page] { return page->IsModified(); };
    AppendPage(std::move(entry), ToWx(LoadAppText(caption)));
}

void CSheetSettings::AddTagPage(korvell::basetags::CTagSettingsPage* page, EPage kind)
{
    page->SetModifiedHandler([this](bool modified) { PageModified(modified); });
    SPageHooks hooks;
    // Only a page with edits talks to the server.
    hooks.apply = [page] { return !page->IsModified() || page->OnApply(); };
    hooks.cancel = [page] { page->OnCancel(); };
    hooks.hasUnsavedEdits = [page] { return page->IsModified() || page->IsChangingIcon(); };
    hooks.takesEscape = [page] { return page->IsCompletionShown(); };
    AddPage(page, ToWx(LoadAppText(page->CaptionId())), std::move(hooks));
    m_pages[static_cast<std::size_t>(m_insertBefore - 1)].kind = kind;
}

void CSheetSettings::AddPage(wxWindow* page, const wxString& caption, SPageHooks hooks)
{
    SPage entry;
    entry.window = page;
    entry.hooks = std::move(hooks);
    AppendPage(std::move(entry), caption);
}

void CSheetSettings::AppendPage(SPage page, const wxString& caption)
{
    wxBookCtrlBase* book = GetBookCtrl();
    if (m_insertBefore >= 0 && m_insertBefore <= static_cast<int>(m_pages.size())) {
        book->InsertPage(static_cast<size_t>(m_insertBefore), page.window, caption, false);
        m_pages.insert(m_pages.begin() + m_insertBefore, std::move(page));
        ++m_insertBefore;
        return;
    }
    book->AddPage(page.window, caption, false);
    m_pages.push_back(std::move(page));
}

wxWindow* CSheetSettings::FindPage(EPage page) const
{
    for (const SPage& entry : m_pages) {
        if (entry.kind == page)
            return entry.window;
    }
    return nullptr;
}

void CSheetSettings::OnPageChanged()
{
    const int selection = GetBookCtrl()->GetSelection();
    if (selection >= 0 && selection < static_cast<int>(m_pages.size()))
        m_pages[static_cast<std::size_t>(selection)].shown = true;
}

void CSheetSettings::PageModified(bool modified)
{
    EnableApply(modified || m_applyOffered || HasUnsavedEdits());
}

bool CSheetSettings::HasUnsavedEdits() const
{
    return std::any_of(m_pages.begin(), m_pages.end(),
        [](const SPage& page) { return page.shown && page.hooks.hasUnsavedEdits && page.hooks.hasUnsavedEdits(); });
}

bool CSheetSettings::ApplyPages()
{
    wxBusyCursor busy;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        SPage& page = m_pages[i];
        if (!page.shown || !page.hooks.apply)
            continue;
        if (!page.hooks.apply()) {
            GetBookCtrl()->ChangeSelection(i);
            return false;
        }
    }
    m_applyOffered = false;
    EnableApply(false);
    return true;
}

void CSheetSettings::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case wxID_OK:
        OnOk();
        break;
    case wxID_APPLY:
        ApplyPages();
        break;
    default:
        OnCancelButton();
        break;
    }
}

void CSheetSettings::OnOk()
{
    if (ApplyPages())
        EndModal(wxID_OK);
}

void CSheetSettings::OnCancelButton()
{
    for (SPage& page : m_pages) {
        if (page.shown && page.hooks.cancel)
            page.hooks.cancel();
    }
    EndModal(wxID_CANCEL);
}

void CSheetSettings::OnCloseRequest()
{
    // Edits of the own pages go with the sheet as a property sheet's do; edits that other
    // windows already show (the tags) are asked about.
    const bool ask = std::any_of(m_pages.begin(), m_pages.end(), [](const SPage& page) {
        return page.own == nullptr && page.shown && page.hooks.hasUnsavedEdits && page.hooks.hasUnsavedEdits();
    });
    if (!ask) {
        OnCancelButton();
        return;
    }
    AskAboutUnsentTagEdits(
        this, [this] { OnOk(); }, [this] { OnCancelButton(); });
}

void CSheetSettings::EnableApply(bool enable)
{
    wxWindow* apply = FindWindow(wxID_APPLY);
    if (apply == nullptr)
        return;
    // A button that goes grey under the keyboard would leave the keys nowhere: OK takes them.
    if (!enable && wxWindow::FindFocus() == apply) {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->SetFocus();
    }
    apply->Enable(enable);
}

void CSheetSettings::LayOutEveryPage()
{
    // GTK allocates the pages that are not in front as well, with the sizes their controls have at
    // that moment, while wx lays a page out only once it received its own size. A page's grid
    // would meet GTK at its construction size, too small for its scroll bars.
    Layout();
    wxBookCtrlBase* book = GetBookCtrl();
    const wxSize tabs = book->CalcSizeFromPage(wxSize(0, 0));
    const wxSize pageSize(book->GetClientSize().x - tabs.x, book->GetClientSize().y - tabs.y);
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        wxWindow* page = book->GetPage(i);
        if (page == nullptr)
            continue;
        wxSize size = page->GetBestSize();
        size.IncTo(pageSize);
        page->SetSize(size);
        page->Layout();
    }
}

void CSheetSettings::SizeForTabs()
{
    // GTK scrolls tabs that do not fit; without scrolling the notebook asks for the width of all.
    wxBookCtrlBase* book = GetBookCtrl();
    int tabsWidth = 0;
    if (GtkWidget* widget = book->GetHandle(); widget != nullptr && GTK_IS_NOTEBOOK(widget)) {
        GtkNotebook* notebook = GTK_NOTEBOOK(widget);
        gtk_notebook_set_scrollable(notebook, FALSE);
        gint minimum = 0;
        gint natural = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &natural);
        gtk_notebook_set_scrollable(notebook, TRUE);
        tabsWidth = minimum;
    }
    const int frame = GetSize().x - book->GetSize().x;
    int width = std::max(kDefaultWidth, tabsWidth + frame);
    const int display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    const wxRect area = wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0U).GetClientArea();
    width = std::min(width, area.width);
    // As high as the tallest page with the buttons needs (the sizer's least height), no more.
    const int height =
        std::min(std::max(GetSizer() != nullptr ? GetSizer()->GetMinSize().y : 0, kSmallestSize.y), area.height);
    SetSize(wxSize(width, height));
    CentreOnParent();
    wxPoint at = GetPosition();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - width));
    at.y = std::max(area.y, at.y);
    Move(at);
}
