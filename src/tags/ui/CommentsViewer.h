#pragma once

// The scrolling list of one hotel's comments. While the comments manager fetches them it shows
// a turning busy picture, when the hotel has none a centred text, else the comments one below
// the other, each laid out and hit-tested by its record (CHotelComment) and painted here.
//
// The manager answers through posted WM_COMMANDs to GetSafeHwnd() (CommentsChanged,
// NoComments, RequestFailed); a window that is gone drops them. A click on an item's waste bin,
// or Delete (either Delete key, the number pad's too) on the item that has the keyboard focus,
// asks and then deletes the comment.
//
// Keys: Page Up / Page Down scroll a page, Ctrl+Up / Ctrl+Down a line (12 pixels), Up / Down
// move the focus mark from item to item; the wheel scrolls a line per notch. Tooltips name the
// category icon and the delete mark under the pointer (CSpotTip: gone with a press and when the
// comments change).

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "platform/MessageTarget.h"
#include "platform/wx/SpotTip.h"
#include "tags/HotelComment.h"

class CHotelcommentsManager;

class CCommentsViewer : public wxWindow
{
public:
    static constexpr int LineStep = 12;
    static constexpr int BusyFrameSize = 50;
    static constexpr int BusyPeriodMs = 100;

    CCommentsViewer(wxWindow* parent, wxWindowID id, CHotelcommentsManager& manager, std::uint32_t iff,
        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CCommentsViewer() override;

    // Repaints; while nothing has arrived yet, (re)starts the busy picture.
    void UpdateView();
    // The window the manager's answers go to.
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

    // ---- state for the dialog and tests
    const std::vector<CHotelComment>& GetComments() const { return m_comments; }
    bool IsLoaded() const { return m_loaded; }
    bool IsBusy() const { return m_busyTimer.IsRunning(); }
    const wxString& GetFailureText() const { return m_failure; }
    int GetScrollPosition() const { return m_scrollPos; }
    int GetContentHeight() const { return m_contentHeight; }
    int GetFocusedItem() const { return m_focusItem; }
    // The hit code at a client point (CHotelComment::HitTest) and the item it belongs to.
    int HitTestAt(const wxPoint& point, int* item = nullptr) const;
    // The top of an item in client coordinates (with the scroll position applied).
    int ItemTop(int item) const;
    // Asks and deletes the item's comment (the click on its waste bin).
    void AskDelete(int item);

private:
    LRESULT OnManagerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void TakeComments();
    void ShowFailure(const struct SCommentRequestFailure& failure);
    void EnsureFonts();
    void MeasureAll();
    void UpdateScrollBar();
    void ScrollTo(int position);
    void ScrollLineSteps(int direction);
    void MoveFocus(int step);
    void StopBusy();
    void DrawItem(wxDC& dc, const CHotelComment& comment, const wxRect& rect, bool first, bool focused) const;
    wxString TooltipAt(const wxPoint& point) const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnBusyTimer(wxTimerEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    CHotelcommentsManager& m_manager;
    std::uint32_t m_iff;
    std::vector<CHotelComment> m_comments;
    std::vector<wxBitmap> m_busyFrames;
    int m_busyFrame = 0;
    int m_scrollPos = 0;
    int m_contentHeight = 0;
    int m_focusItem = -1;
    bool m_loaded = false;
    wxString m_failure;
    wxFont m_normalFont;
    wxFont m_boldFont;
    wxTimer m_busyTimer;
    CMessageTarget m_target;
    std::unique_ptr<CSpotTip> m_tip;
};
