#include "application/ui/SheetSettings.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "application/OfferViewApp.h"
#include "application/ui/PageCrsSettings.h"
#include "application/ui/PageDefaultSearchSettings.h"
#include "application/ui/PageDoubleClickActionSettings.h"
#include "application/ui/PageMoreTrashSettings.h"
#include "application/ui/PageScheduledAirSettings.h"
#include "application/ui/PageVaSetSettings.h"
#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "platform/wx/WxConversions.h"

CSheetSettings::CSheetSettings(wxWindow* parent, CPushOptionsToSession* pusher, EPage startPage)
    : wxPropertySheetDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_HOTELMENU_SETTINGS)))
    , m_pusher(pusher)
{
    const COfferViewApp* app = AfxGetApp();
    const DWORD features1 = app != nullptr ? app->Agent().m_session.GetFeatures2() : 0;
    wxBookCtrlBase* book = GetBookCtrl();
    AddOwnPage(new CPageCrsSettings(book, pusher), IDS_SETTINGS_CRS_PAGE, CrsPage);
    AddOwnPage(new CPageDefaultSearchSettings(book), IDS_SETTINGS_DEFAULT_SEARCH_PAGE, DefaultSearchPage);
    AddOwnPage(new CPageDoubleClickActionSettings(book), IDS_SETTINGS_DOUBLE_CLICK_PAGE, DoubleClickPage);
    if ((features1 & Feature1::NoOperatorSetDefault) == 0)
        AddOwnPage(new CPageVaSetSettings(book), IDS_SETTINGS_OPERATOR_SET_PAGE, OperatorSetPage);
    // The tag pages go here, through AddPage.
    m_insertBefore = static_cast<int>(m_pages.size());
    AddOwnPage(new CPageScheduledAirSettings(book), IDS_SETTINGS_SCHEDULED_AIR_PAGE, ScheduledAirPage);
    AddOwnPage(new CPageMoreTrashSettings(book, pusher), IDS_SETTINGS_MORE_PAGE, MorePage);

    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    if (wxButton* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetLabel(ToWx(LoadAppText(IDS_CANCEL)));
    LayoutDialog();
    SetMinSize(wxSize(620, 520));
    SetSize(wxSize(680, 560));
    EnableApply(false);

    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        OnPageChanged();
    });
    Bind(wxEVT_BUTTON, &CSheetSettings::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CSheetSettings::OnApplyButton, this, wxID_APPLY);

    int start = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].kind == startPage)
            start = static_cast<int>(i);
    }
    book->ChangeSelection(static_cast<size_t>(start));
    OnPageChanged();
}

void CSheetSettings::AddOwnPage(CSettingsPage* page, UINT caption, EPage kind)
{
    page->SetModifiedHandler([this] { EnableApply(true); });
    AppendPage(SPage{page, [page] { return page->OnApply(); }, kind, false}, ToWx(LoadAppText(caption)));
}

void CSheetSettings::AddPage(wxWindow* page, const wxString& caption, std::function<bool()> apply)
{
    AppendPage(SPage{page, std::move(apply), -1, false}, caption);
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

bool CSheetSettings::ApplyPages()
{
    wxBusyCursor busy;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        SPage& page = m_pages[i];
        if (!page.shown || !page.apply)
            continue;
        if (!page.apply()) {
            GetBookCtrl()->ChangeSelection(i);
            return false;
        }
    }
    EnableApply(false);
    return true;
}

void CSheetSettings::OnOk(wxCommandEvent&)
{
    if (ApplyPages())
        EndModal(wxID_OK);
}

void CSheetSettings::OnApplyButton(wxCommandEvent&)
{
    ApplyPages();
}

void CSheetSettings::EnableApply(bool enable)
{
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Enable(enable);
}
