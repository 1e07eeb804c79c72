/*
 * Shows the reservation systems as rows of controls and saves the agent's choices. The constructor
 * reads the settings from the application, then builds the rows and the export buttons; their
 * change handlers mark the page as modified. OnApply reads the controls back into rows, has the
 * settings compose them with the export choice, and applies the result to the application. Besides
 * the controls, the page keeps m_preferenceChosen, which tells a real preference from a radio
 * button that is on merely because its group needs one.
 */
#include "application/ui/PageCrsSettings.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

// Without an application object the page still opens, with settings made of zeros and an empty
// string.
CCrsSettings SettingsOfApp()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? CCrsSettings::FromApp(*app) : CCrsSettings(0, 0, CString(), 0);
}

// A label of 0 and a label whose text is empty both end in the text for unknown systems, which is
// given the label number and then the bit; a row with label 0 and bit 5 passes 0 and 5.
wxString LabelText(const SCrsRow& row)
{
    if (row.label != 0) {
        const CString text = LoadAppText(row.label);
        if (!text.IsEmpty())
            return ToWx(text);
    }
    CString unknown;
    unknown.Format(LoadAppText(IDS_CRS_UNKNOWN_SYSTEM), row.label, row.bit);
    return ToWx(unknown);
}

// Short codes are typed in capitals, whatever the keyboard gives.
void KeepUpperCase(wxTextCtrl* edit)
{
    edit->Bind(wxEVT_TEXT, [edit](wxCommandEvent& event) {
        // Lets other handlers of the same event run, among them the one that marks the page as
        // modified.
        event.Skip();
        const wxString text = edit->GetValue();
        const wxString upper = text.Upper();
        if (upper != text) {
            const long point = edit->GetInsertionPoint();
            // ChangeValue sends no text event, so this handler does not call itself. It may move
            // the caret, which is put back: "ab" with the caret at 2 becomes "AB" with the caret
            // at 2.
            edit->ChangeValue(upper);
            edit->SetInsertionPoint(point);
        }
    });
}

}  // namespace

CPageCrsSettings::CPageCrsSettings(wxWindow* parent, CPushOptionsToSession* pusher)
    : CSettingsPage(parent)
    , m_settings(SettingsOfApp())
    , m_pusher(pusher)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildRows(sizer);
    sizer->Add(new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_CRS_PREFERRED_HELP))), 0, wxLEFT | wxTOP, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_CRS_LISTED_HELP))), 0, wxLEFT, 8);
    BuildExportChoice(sizer);
    SetSizer(sizer);
}

void CPageCrsSettings::BuildRows(wxSizer* sizer)
{
    const bool shortCodes = m_settings.ShowsShortCodes();
    // The grid fills row by row, so the headers and each row must add exactly as many cells as
    // there are columns, 4 with short codes and 3 without.
    auto* grid = new wxFlexGridSizer(shortCodes ? 4 : 3, 3, 10);
    for (UINT header : {IDS_CRS_LISTED_HEADER, IDS_CRS_PREFERRED_HEADER, IDS_CRS_SYSTEM_HEADER}) {
        grid->Add(new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(header))));
    }
    if (shortCodes)
        grid->Add(new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_CRS_SHORT_CODE_HEADER))));
    bool firstRow = true;
    for (const SCrsRow& row : m_settings.Rows()) {
        CRSROW controls;
        controls.bit = row.bit;
        controls.listed = new wxCheckBox(this, kListedId + row.bit, wxString());
        controls.listed->SetValue(row.listed);
        // The first button opens the group and those of later rows join it, so one system at most
        // can be preferred.
        controls.preferred = new wxRadioButton(
            this, kPreferredId + row.bit, wxString(), wxDefaultPosition, wxDefaultSize, firstRow ? wxRB_GROUP : 0);
        controls.preferred->SetValue(row.preferred);
        // GTK keeps one button of a group on even when no row is preferred. The flag stays false
        // then, and OnApply does not save that button as a choice.
        m_preferenceChosen = m_preferenceChosen || row.preferred;
        grid->Add(controls.listed, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(controls.preferred, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(this, wxID_ANY, LabelText(row)), 0, wxALIGN_CENTER_VERTICAL);
        if (shortCodes) {
            controls.shortCode =
                new wxTextCtrl(this, kShortCodeId + row.bit, ToWx(row.shortCode), wxDefaultPosition, wxSize(60, -1));
            KeepUpperCase(controls.shortCode);
            // wx calls the handler bound last first; without Skip the one from KeepUpperCase would
            // not run. Binding after creation also keeps the initial text from marking the page as
            // modified.
            controls.shortCode->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
                event.Skip();
                SetModified();
            });
            grid->Add(controls.shortCode, 0, wxALIGN_CENTER_VERTICAL);
        }
        controls.listed->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
        controls.preferred->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_preferenceChosen = true;
            SetModified();
        });
        // Stores a copy of the pointers; the controls themselves belong to the page as their
        // parent. Without the short code column shortCode has to be null, as OnApply tests it.
        m_rows.push_back(controls);
        firstRow = false;
    }
    sizer->Add(grid, 0, wxALL, 8);
}

void CPageCrsSettings::BuildExportChoice(wxSizer* sizer)
{
    auto* header = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_CRS_EXPORT_HEADER)));
    sizer->Add(header, 0, wxLEFT | wxTOP, 8);
    const std::pair<int, UINT> buttons[] = {
        {kExportIrisId, IDS_CRS_EXPORT_IRIS}, {kExportTomaId, IDS_CRS_EXPORT_TOMA}, {kExportAskId, IDS_CRS_EXPORT_ASK}};
    const DWORD choice = m_settings.InitialExportChoice();
    const bool enabled = CCrsSettings::IsExportChoiceEnabled(
        AfxGetApp() != nullptr ? AfxGetApp()->Agent().m_session.GetReservationSystems() : 0);
    header->Enable(enabled);
    // The order of the array is the meaning of the index: ExportChoice and the initial selection
    // both take 0 as Iris, 1 as Toma and 2 as Ask. The first button starts a group apart from the
    // preferred systems.
    for (int i = 0; i < 3; ++i) {
        auto* button = new wxRadioButton(this, buttons[i].first, ToWx(LoadAppText(buttons[i].second)),
            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        button->Enable(enabled);
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetModified(); });
        sizer->Add(button, 0, wxLEFT | wxTOP, 4);
        m_exportButtons[i] = button;
    }
    // Any value other than Iris and Toma selects Ask.
    const int checked = choice == CCrsSettings::kExportIris ? 0 : (choice == CCrsSettings::kExportToma ? 1 : 2);
    m_exportButtons[checked]->SetValue(true);
}

// Also works when the buttons are disabled, since they keep their value; the choice shown is then
// the one saved.
DWORD CPageCrsSettings::ExportChoice() const
{
    if (m_exportButtons[0]->GetValue())
        return CCrsSettings::kExportIris;
    if (m_exportButtons[1]->GetValue())
        return CCrsSettings::kExportToma;
    return CCrsSettings::kExportAsk;
}

bool CPageCrsSettings::OnApply()
{
    COfferViewApp* app = AfxGetApp();
    // Nothing to save counts as success, so the caller is not held up.
    if (!IsModified() || app == nullptr)
        return true;
    std::vector<SCrsRow> rows;
    for (const CRSROW& controls : m_rows) {
        // Carries just what the page can change, plus the bit that identifies the system; the
        // label is not filled in.
        SCrsRow row;
        row.bit = controls.bit;
        row.listed = controls.listed->GetValue();
        row.preferred = m_preferenceChosen && controls.preferred->GetValue();
        if (controls.shortCode != nullptr)
            row.shortCode = FromWx(controls.shortCode->GetValue());
        rows.push_back(row);
    }
    if (!CCrsSettings::Apply(*app, m_settings.Compose(rows, ExportChoice()), m_pusher)) {
        TellSaveFailed();
        // The page stays marked as modified, so the next apply tries to save again.
        return false;
    }
    SetModified(false);
    return true;
}
