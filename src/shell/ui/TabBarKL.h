#pragma once

// The tab row above the information panels of the result views ("News", "Bewertung", …): tabs
// with a slanted right edge, each lying over its right neighbour, on a band that ends in a
// 45-degree slant, above a panel. Every selection, by the user or by SelectTab, posts
// UM_TABCHANGED with the tab's index to the message target given at construction (the result
// view, which shows the panel of that index).

#include <wx/control.h>

#include <memory>
#include <vector>

#include "platform/WinTypes.h"

class CAccessibleTabStrip;
class wxDC;

class CTabBarKL : public wxControl
{
public:
    CTabBarKL(wxWindow* parent, wxWindowID id, HWND notifyTarget, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    ~CTabBarKL() override;

    int AppendTab(const wxString& label);
    // At `index`, or at the end when it lies beyond; returns where. The selected tab stays
    // selected.
    int InsertTab(int index, const wxString& label);
    // False for an index outside the row. Deleting the selected tab leaves none selected.
    bool DeleteTab(int index);
    void SetTabText(int index, const wxString& label);
    int GetTabCount() const { return static_cast<int>(m_labels.size()); }
    int GetCurSel() const { return m_curSel; }
    wxString GetTabText(int index) const;
    // Index of the first tab whose label contains `text` anywhere (case-sensitive), else -1.
    int FindTab(const wxString& text) const;
    // Posts UM_TABCHANGED (also for the tab already selected), then selects.
    void SelectTab(int index);
    wxRect GetTabRect(int index) const;
    int HitTest(const wxPoint& point) const;

    void Render(wxDC& dc) const;
    static wxFont TabFont();

protected:
    wxSize DoGetBestSize() const override;

private:
    int TabWidth(int index) const;
    void DrawBackground(wxDC& dc) const;
    void DrawTab(wxDC& dc, int index) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    HWND m_notifyTarget;
    std::vector<wxString> m_labels;
    int m_curSel = -1;
    std::unique_ptr<CAccessibleTabStrip> m_accessible;
};
