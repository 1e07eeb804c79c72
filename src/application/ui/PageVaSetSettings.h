#pragma once

// The settings page of the tour-operator sets ("Veranstalter-Set"): every operator of hotel-only
// and package searches once, with a check box per set. Applying saves the sets on the server
// (COperatorSetSave) for the office, or for the whole agency where this user manages the
// agency's sets. The save runs in the background, so the sheet closes at once; the tour-operator
// model takes the sets only when the server has accepted them, and a refused or failed save is
// told to the agent when its answer comes.

#include <vector>

#include "application/ui/SettingsPage.h"
#include "search/TourOperatorEntry.h"

class CGridViewVA;
class wxStaticText;

class CPageVaSetSettings : public CSettingsPage
{
public:
    static constexpr int kGridId = 100;
    static constexpr int kNoticeId = 101;

    explicit CPageVaSetSettings(wxWindow* parent);

    bool OnApply() override;
    CGridViewVA* Grid() const { return m_grid; }

private:
    void FillGrid();
    // The agency manages its sets centrally (feature word 1).
    bool IsAgencyMode() const;
    bool MayChangeSets() const;
    // On the UI thread, once the server answered; the page may be gone by then.
    static void OnSaveAnswer(int outcome, const CString& detail, const std::vector<CTourOperatorEntry>& edited);
    static void ShowSaveFailure(int outcome, const CString& detail);

    CGridViewVA* m_grid = nullptr;
    wxStaticText* m_notice = nullptr;
    std::vector<CTourOperatorEntry> m_entries;
};
