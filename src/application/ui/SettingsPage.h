#pragma once

// A page of the settings sheet: a panel that saves what the agent changed on it when the sheet
// applies. The sheet asks only pages that were shown; a page that refuses to save keeps the
// sheet open on it.

#include <functional>
#include <utility>

#include <wx/msgdlg.h>
#include <wx/panel.h>

#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "platform/wx/WxConversions.h"

class CPushOptionsToSession;

class CSettingsPage : public wxPanel
{
public:
    explicit CSettingsPage(wxWindow* parent)
        : wxPanel(parent, wxID_ANY)
    { }

    // Saves the page; false when it could not (the page has told the agent).
    virtual bool OnApply() = 0;

    bool IsModified() const { return m_modified; }
    // The sheet hears of every change to enable its Apply button.
    void SetModifiedHandler(std::function<void()> handler) { m_onModified = std::move(handler); }

protected:
    // Tells the agent that the profile refused what the page saved; the page then returns false
    // from OnApply, so the sheet stays open on it.
    void TellSaveFailed();

    void SetModified(bool modified = true)
    {
        m_modified = modified;
        if (modified && m_onModified)
            m_onModified();
    }

private:
    bool m_modified = false;
    std::function<void()> m_onModified;
};

inline void CSettingsPage::TellSaveFailed()
{
    wxMessageBox(ToWx(LoadAppText(IDS_SETTINGS_SAVE_FAILED)), ToWx(ApplicationNameText()), wxOK | wxICON_ERROR, this);
}
