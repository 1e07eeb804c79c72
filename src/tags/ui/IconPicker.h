#pragma once

// The icon picker of the tag settings pages: the icons of a tag store that no defined tag uses,
// in a scrolling grid of 24 x 24 pixel cells. Arrow keys move the selection (Ctrl+Up/Down scroll
// a row), Page Up/Down move by a page, a click on an icon selects it, the wheel scrolls one row
// per notch. The grid is reloaded on every change of the store's icons, which clears the
// selection; the page hears of the reload (SetReloadHandler) and selects what it wants.
//
// CIconPickerCtxMenu is the same picker with right-clicks swallowed (agency tags).

#include <functional>

#include <wx/window.h>

#include "platform/MessageTarget.h"
#include "tags/IconPickerModel.h"
#include "tags/Tags.h"

namespace korvell::basetags {

class CIconPicker : public wxWindow
{
public:
    // Frame colour of the border.
    static constexpr COLORREF BorderColour = 0x908782;

    CIconPicker(wxWindow* parent, int id, ITags& store, const wxSize& size);
    ~CIconPicker() override;

    const CIconPickerModel& Model() const { return m_model; }
    ITags::Id GetSelectedIconId() const { return m_model.GetSelectedIconId(); }
    void Select(int index);
    void SelectIcon(ITags::Id icon);
    void MoveSelection(int delta);
    void ScrollTo(int row);
    // Called after each reload caused by a store notification.
    void SetReloadHandler(std::function<void()> handler) { m_onReload = std::move(handler); }
    void Reload();
    // Paints the picker as it shows now (its paint handler draws through it).
    void Render(wxDC& dc) const;

private:
    void OnStoreMessage(UINT message, LPARAM lParam);
    void UpdateScrollBar();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void AfterSelectionMove();

    ITags& m_store;
    CIconPickerModel m_model;
    CMessageTarget m_target;
    std::function<void()> m_onReload;
};

class CIconPickerCtxMenu : public CIconPicker
{
public:
    CIconPickerCtxMenu(wxWindow* parent, int id, ITags& store, const wxSize& size);
};

}  // namespace korvell::basetags
