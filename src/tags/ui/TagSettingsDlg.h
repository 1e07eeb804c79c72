#pragma once

// "Einstellungen" with one tag settings page alone: what the hotels grid's menu opens for the
// agency tags ("Ketten-Attribute") and the tag dialog's "Attribute bearbeiten" for its store.
// (The settings sheet of the application shows the same pages among its others.) OK applies
// the page and closes (it stays open when the server refuses the changes), Apply sends them and
// stays, Cancel undoes every edit not sent. Closing the window or Escape with edits not sent
// asks whether to send them (Yes), throw them away (No) or stay (Cancel).

#include <wx/dialog.h>

#include "tags/Tags.h"
#include "tags/ui/TagSettingsPage.h"

class wxButton;
class wxNotebook;

namespace korvell::basetags {

class CTagSettingsDlg : public wxDialog
{
public:
    CTagSettingsDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind kind);
    ~CTagSettingsDlg() override;

    CTagSettingsPage& Page() const { return *m_page; }
    wxButton& ApplyButton() const { return *m_apply; }

    void OnOk();
    void OnApplyButton();
    void OnCancelButton();
    // Closing by the window's close box or Escape.
    void OnCloseRequest();

private:
    void Finish(int result);

    wxNotebook* m_book = nullptr;
    CTagSettingsPage* m_page = nullptr;
    wxButton* m_apply = nullptr;
};

}  // namespace korvell::basetags
