#pragma once

// The list of a workspace's checked offers: one line per offer, newest first, drawn by the list
// itself (row and total colours, the hotel name as a link, the bold total, the remove icon).
// Hovering the total shows the price balloon, a click on the hotel name opens the hotel
// information, a click on the icon removes the line, and the context menu (right button, menu
// key or Shift+F10) hands the offer on: to the ServiceCenter, the flight booking form, the hotel
// information, or removes it. The lines follow the document of the parent view.

#include <wx/control.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "offers/VakanzData.h"
#include "offers/VakanzListTexts.h"
#include "platform/wx/SpotTip.h"
#include "platform/CString.h"
#include "platform/ColumnFit.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CVakanzListView;
class IOffersContext;

namespace korvell::balloons {
class CPriceOverviewBalloon;
}

// What the list needs of the main window; the main frame supplies it when it makes the list.
struct SVakanzListHost
{
    // The search bar of the current customer tab (receives the hotel information and the
    // hand-overs); null when there is none.
    std::function<HWND()> searchBar;
};

class CVakanzList : public wxControl
{
public:
    static constexpr int ControlId = 503;
    static constexpr COLORREF OddRowColour = RGB(237, 240, 245);
    static constexpr COLORREF OddTotalColour = RGB(253, 236, 169);
    static constexpr COLORREF EvenRowColour = RGB(255, 255, 255);
    static constexpr COLORREF EvenTotalColour = RGB(254, 251, 222);
    static constexpr COLORREF SelectedRowColour = RGB(255, 228, 201);
    static constexpr COLORREF LinkColour = RGB(0, 0, 255);
    static constexpr int kBalloonDelayMs = 400;
    static constexpr int kTextInset = 5;
    static constexpr int kIconSize = 16;

    enum ECommand : int
    {
        CmdCancel = 0,
        CmdServiceCenter = 122,
        CmdHotelInfo = 200,
        CmdRemove = 201,
        CmdFlightForm = 202,
        CmdExportBase = 0x800,
        CmdOwnMask = 0x864,
    };

    CVakanzList(IOffersContext& context, CVakanzListView* view, wxWindow* parent);
    ~CVakanzList() override;

    void SetHost(SVakanzListHost host) { m_host = std::move(host); }
    // Reloads the column captions in the current language.
    void InitColumns();
    // Follows a change of the document.
    void OnUpdate(EVakanzHint hint, int index);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CString GetItemText(int item, int column) const;
    int GetSelectionMark() const { return m_selection; }
    void SelectItem(int item);
    const CVakanzDataRow* GetRow(int item) const;
    void RemoveRow(int item);

    // Geometry, in client coordinates.
    int HeaderHeight() const { return m_rowHeight + 4; }
    int RowHeight() const { return m_rowHeight; }
    wxRect CellRect(int item, int column) const;
    // The hotel name of the item as far as its text reaches; empty before it was drawn.
    wxRect LinkRect(int item) const;
    wxRect RemoveIconRect(int item) const;

    // The actions.
    void OnCommand(int command, const CVakanzDataRow* row);
    CString BuildBookingParams(const CVakanzDataRow* row) const;
    void OpenHotelInfo(int item);
    void OnServiceCenterAnswer();
    // The popup menu of the selected line, built but not shown (null without a line).
    std::unique_ptr<wxMenu> BuildContextMenu() const;
    // Menu item ids are the commands shifted by one, as wx keeps 0 for no choice.
    static int MenuId(int command) { return command + 1; }

    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    korvell::balloons::CPriceOverviewBalloon* Balloon() const { return m_balloon; }
    bool IsBalloonArmed() const { return m_balloonArmed; }
    int HoveredRow() const { return m_hoveredRow; }
    bool IsOverLink() const { return m_handCursor; }
    void HideBalloon();

    // The whole control as it paints itself.
    void Render(wxDC& dc) const;
    // One mouse movement, as the mouse handler runs it.
    void TrackMouse(const wxPoint& point);
    // The pending balloon timer, as the timer runs it.
    void OnBalloonTimer();
    bool IsBalloonPending() const { return m_balloonTimer.IsRunning(); }

    wxSize DoGetBestSize() const override;
    bool AcceptsFocus() const override { return true; }

private:
    struct SItem
    {
        std::array<CString, vakanz::ColumnCount> texts;
        int linkWidth = 0;  // the measured hotel name, 0 until drawn
    };

    void InsertRow(int item, const CVakanzDataRow& row);
    void DeleteItem(int item);
    void DeleteAllItems();
    int ItemAt(const wxPoint& point) const;
    int ColumnAt(int x) const;
    int ColumnLeft(int column) const;
    void DrawCell(wxDC& dc, int item, int column) const;
    void DrawHeader(wxDC& dc) const;
    int ColumnWidth(int column) const;
    // The columns fitted to their headers and values for the client width (ColumnFit.h).
    void FitColumns(wxDC& dc);
    std::vector<SColumnFit> MeasureColumns(wxDC& dc) const;
    // The width at which every column has its header and values whole.
    int NeededWidth() const;
    static void DrawRemoveIcon(wxDC& dc, const wxPoint& topLeft);
    void MeasureLinks(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void ShowContextMenu(const wxPoint& clientPoint);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void TransferToServiceCenter(const CVakanzDataRow& row);
    void OpenFlightForm(const CVakanzDataRow& row);
    void ShowMessage(const CString& text);
    HWND SearchBar() const;

    IOffersContext& m_context;
    CVakanzListView* m_view;
    SVakanzListHost m_host;
    std::vector<SItem> m_items;
    std::array<CString, vakanz::ColumnCount> m_captions;
    std::vector<int> m_widths;  // each column's width at the last paint (empty: the table's)
    int m_selection = -1;
    int m_rowHeight = 18;
    wxFont m_linkFont;
    wxFont m_boldFont;
    bool m_handCursor = false;
    bool m_balloonArmed = true;
    int m_hoveredRow = -1;
    wxRect m_priceCell;
    wxTimer m_balloonTimer;
    std::unique_ptr<CSpotTip> m_tip;  // the remove icon's
    // The offer whose ServiceCenter transfer is on its way, for the note after the answer.
    CString m_serviceCenterName;
    korvell::balloons::CPriceOverviewBalloon* m_balloon = nullptr;  // made at the first hover
    CMessageTarget m_target;
};
