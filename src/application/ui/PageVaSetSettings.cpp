/*
 * Lists the tour operators with their set bits in a grid and sends the edited bits to the server
 * on apply. FillGrid keeps the listed operators in m_entries, and OnApply combines that list with
 * the grid's current ticks. The request is answered later, on a path that no longer involves the
 * page: the callback passes the answer to the UI thread, where OnSaveAnswer either hands the sets
 * to the app or reports the failure.
 */
#include "application/ui/PageVaSetSettings.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "application/OfferViewApp.h"
#include "application/OperatorSetSave.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "application/ApplicationStringIds.h"
#include "grids/ui/GridViewVA.h"
#include "net/UrlDirectory.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kHotelOnly = 653;
constexpr int kPackage = 654;

}  // namespace

CPageVaSetSettings::CPageVaSetSettings(wxWindow* parent)
    : CSettingsPage(parent)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_notice = new wxStaticText(this, kNoticeId, wxString());
    sizer->Add(m_notice, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
    m_grid = new CGridViewVA(AfxGetApp()->GridsContext(), this, kGridId);
    m_grid->PreSubclassWindow();
    m_grid->SetModifiedHandler([this] { SetModified(); });
    sizer->Add(m_grid, 1, wxALL | wxEXPAND, 5);
    SetSizer(sizer);
    FillGrid();
}

bool CPageVaSetSettings::IsAgencyMode() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && (app->Agent().m_session.GetFeatures2() & Feature1::AgencyOperatorSets) != 0;
}

// Outside agency mode every user may change the sets; in agency mode only a session for which
// IsAgvHandling2 holds.
bool CPageVaSetSettings::MayChangeSets() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && (!IsAgencyMode() || app->Agent().m_session.IsAgvHandling2());
}

void CPageVaSetSettings::FillGrid()
{
    m_grid->SetReadOnly(true);
    std::vector<CTourOperatorEntry> hotelOnly;
    std::vector<CTourOperatorEntry> package;
    if (const COfferViewApp* app = AfxGetApp()) {
        app->ReferenceData().m_vaModel.GetPortOperators(kHotelOnly, hotelOnly);
        app->ReferenceData().m_vaModel.GetPortOperators(kPackage, package);
    }
    // Merges the two lists, so that an operator found in both gets one row.
    for (const CTourOperatorEntry& entry : COperatorSetSave::UniteOperators(hotelOnly, package)) {
        // The code is the key by which OnApply finds the row again, so an entry without one cannot
        // be listed. Skipping it here keeps m_entries and the grid rows in step.
        if (entry.strCode.IsEmpty())
            continue;
        m_grid->AddRow(entry.strCode, entry.strName, entry.nSetBits);
        m_entries.push_back(entry);
    }
    if (IsAgencyMode()) {
        // The grid itself refuses changes where the head office manages the sets.
        m_notice->SetLabel(
            ToWx(LoadAppText(MayChangeSets() ? IDS_VA_SETS_FOR_ALL_OFFICES : IDS_VA_SETS_BY_HEAD_OFFICE)));
        m_notice->Wrap(560);
    } else {
        m_notice->Hide();
    }
    m_grid->SetReadOnly(false);
}

bool CPageVaSetSettings::OnApply()
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return false;
    // Returns true because there is nothing to send, which lets the sheet close.
    if (!MayChangeSets() || !IsModified())
        return true;
    // Works on a copy, so m_entries keeps its former bits if the request cannot be sent.
    std::vector<CTourOperatorEntry> edited = m_entries;
    // FindRow is asked by operator code, not by position, and its result is used as the set bits.
    for (CTourOperatorEntry& entry : edited)
        entry.nSetBits = m_grid->FindRow(entry.strCode);
    CString serviceUrl;
    CUrlDirectory::Instance().GetUrl(
        URLID_API_TO_SETTINGS, serviceUrl, app->Agent().m_strCountry, app->Program().m_strLanguage);
    const bool forAgency = IsAgencyMode() && app->Agent().m_session.IsAgvHandling2();
    // The agent goes on working while the server saves; its answer comes back to the UI thread.
    const bool sent = COperatorSetSave::SendAsync(serviceUrl,
        COperatorSetSave::BuildQuery(edited, forAgency, app->Agent().SessionId()),
        [edited](const COperatorSetSave::SResult& result) {
            // The callback holds copies of the sets and the result but no pointer to the page,
            // which may be destroyed before the answer comes. CallAfter queues the work for the UI
            // thread, where the message box and the app's data belong.
            if (wxTheApp != nullptr) {
                wxTheApp->CallAfter(
                    [edited, result] { OnSaveAnswer(static_cast<int>(result.outcome), result.detail, edited); });
            }
        });
    if (!sent)
        return false;
    // The page counts as applied once the request is sent, though the server has not yet answered.
    // The app's own sets change only in OnSaveAnswer.
    m_entries = edited;
    SetModified(false);
    return true;
}

// Static, because it must work without a page. The app takes the edited sets only for the outcome
// Saved; any other outcome leaves its sets as they were.
void CPageVaSetSettings::OnSaveAnswer(int outcome, const CString& detail, const std::vector<CTourOperatorEntry>& edited)
{
    if (static_cast<COperatorSetSave::EOutcome>(outcome) != COperatorSetSave::EOutcome::Saved) {
        ShowSaveFailure(outcome, detail);
        return;
    }
    WriteApplicationLog(L"CPageVaSetSettings::OnApply: Veranstalter-Sets gespeichert.");
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->ApplyOperatorSets(edited);
}

void CPageVaSetSettings::ShowSaveFailure(int outcome, const CString& detail)
{
    CString text;
    CString logLine;
    // For a refusal and in the default case the detail appears in the message itself. An
    // unreadable answer puts it only in the log, and an empty one has none to show.
    switch (static_cast<COperatorSetSave::EOutcome>(outcome)) {
    case COperatorSetSave::EOutcome::Refused:
        text.Format(LoadAppText(IDS_VA_SAVE_REFUSED), detail);
        logLine = L"CPageVaSetSettings::OnApply: Der Server hat die Veranstalter-Sets abgelehnt: " + detail;
        break;
    case COperatorSetSave::EOutcome::Empty:
        text = LoadAppText(IDS_VA_SAVE_EMPTY);
        logLine = L"CPageVaSetSettings::OnApply: Leere Antwort beim Speichern der Veranstalter-Sets.";
        break;
    case COperatorSetSave::EOutcome::Unreadable:
        text = LoadAppText(IDS_VA_SAVE_UNREADABLE);
        logLine = L"CPageVaSetSettings::OnApply: Unlesbare Antwort beim Speichern der Veranstalter-Sets: " + detail;
        break;
    default:
        text.Format(LoadAppText(IDS_VA_SAVE_FAILED), detail);
        logLine = L"CPageVaSetSettings::OnApply: Veranstalter-Sets nicht gesendet, Fehler " + detail;
        break;
    }
    // Logged before the message box, which blocks here until the agent closes it.
    WriteApplicationLog(logLine);
    wxMessageBox(ToWx(text), ToWx(ApplicationNameText()), wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
}
