#pragma once

// One widget of a widget workspace (CGadgetsFrame): a framed child window with a caption strip
// (icon, caption, a collapse and a close button) and one inner view chosen by the widget's
// type: a browser view, a result grid, the terminal or the web booking mask, or a row of
// sub-tabs each with its own view.
//
// The widget navigates its browser views (GET, or the query part posted as a form), routes the
// commands their pages send to the frame's search bar, and tells the frame when it was closed,
// folded or grew, so that the frame lays the column out again and keeps the state per user.
//
// Keyboard: the caption strip takes the focus (Tab); Space or Enter folds and unfolds the
// widget, Delete closes it (unless it may not be closed), F5 loads its page again, Left and
// Right choose the neighbouring sub-tab.

#include <wx/bitmap.h>
#include <wx/window.h>

#include <vector>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "shell/GGTabChildSettings.h"
#include "shell/WidgetFlags.h"
#include "shell/ui/GGChildTab.h"

class CGadgetsFrame;
class CKLHtmlView;
class IShellContext;

class CGGChild : public wxWindow
{
public:
    static constexpr DWORD FlagLeft = WidgetFlag::Left;
    static constexpr DWORD FlagRight = WidgetFlag::Right;
    static constexpr DWORD FlagBrowser = WidgetFlag::Browser;
    static constexpr DWORD FlagWebMask = WidgetFlag::WebMask;
    static constexpr DWORD FlagNotNavigated = WidgetFlag::NotNavigated;
    static constexpr DWORD FlagPost = WidgetFlag::Post;

    static constexpr int kCaptionHeight = 26;
    static constexpr int kButtonSize = 12;

    // Command numbers of the caption (the grid buttons keep theirs in the grid view).
    static constexpr int kCommandRefresh = 100;

    CGGChild(CGadgetsFrame* frame, IShellContext& context, wxWindowID id);

    void Init(const CString& index, const CString& label, const CString& iconPath, DWORD flags, const CString& url);
    void InitTabbed(const CString& index, const CString& label, const CString& iconPath, DWORD flags,
        const std::vector<CGGTabChildSettings>& tabs);
    // Makes the inner view(s) as the type asks and navigates them (the window's creation).
    void CreateContent();

    const CString& GetIndex() const { return m_index; }
    const CString& GetWidgetLabel() const { return m_label; }
    DWORD GetFlags() const { return m_flags; }
    const CString& GetUrl() const { return m_url; }
    wxWindow* GetInnerView() const { return m_inner; }
    CKLHtmlView* GetHtmlView() const;
    bool HasIcon() const { return m_icon.IsOk(); }
    const std::vector<CGGChildTab>& GetTabs() const { return m_tabs; }
    int GetSelectedTab() const { return m_selected; }
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

    // Exact, case-sensitive. A tabbed widget matches by its own name or by a sub-tab of that
    // name whose flags meet the mask; with `selectSubTab` that sub-tab becomes the shown one.
    bool MatchesIndex(const CString& name, DWORD typeMask, bool selectSubTab);

    void SelectTab(int position);
    void SelectTabByIndex(const CString& index);
    void CloseTab(int position);
    void CloseTabByIndex(const CString& index);
    // The inclusive-services sub-tab of a tabbed widget: with `data` the sub-tab's page (made on
    // first use, its commands and results going to `owner`) gets the offer's data and the
    // sub-tab is added at the end and shown; null removes the sub-tab and keeps its page hidden
    // for the next offer.
    void ShowInclusiveServicesTab(const CString* data, HWND owner);
    int GetInclusiveServicesTab() const { return m_inclusiveTab; }
    CKLHtmlView* GetInclusiveServicesView() const { return m_inclusiveView; }

    // Navigates the inner view as the flags say (GET, or a POST of the query part).
    void Navigate();
    // A plain GET of the widget URL (after login, notepad refresh); fills placeholders first
    // when the widget was never navigated.
    void NavigateUrl();
    // Rewrites the "&CustomerTabId=" value of a browser widget's URL.
    void SetCustomerTabId(int tabId);

    // ---- what the caption buttons and keys do
    void Close();
    // A hidden widget (closed by its close button, or "show" false in the document) comes back:
    // the blue strip's "add view". The search bar's place holder has no view to show.
    bool CanShowAgain() const { return (m_flags & WidgetFlag::Hidden) && !(m_flags & WidgetFlag::DialogBar); }
    void ShowAgain();
    void ToggleCollapsed();
    void Reload();

    // The rectangle of the collapse and close buttons in client coordinates.
    wxRect CollapseButtonRect() const;
    wxRect CloseButtonRect() const;

private:
    bool HasCaption() const { return !(m_flags & WidgetFlag::WebMask); }
    bool IsSideBarPage() const { return (m_flags & WidgetFlag::InSideBar) && (m_flags & WidgetFlag::Browser); }
    wxRect ContentRect() const;
    CKLHtmlView* MakeBrowserView(DWORD flags, bool visible);
    void NavigateView(CKLHtmlView* view, DWORD flags, const CString& url);
    void CreateTabViews();
    void CreateInclusiveServicesView(HWND owner);
    void HandInclusiveServices();
    void RemoveInclusiveServicesTab();
    void LayoutContent();
    void StoreState();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPageCommand(const CString& text);
    int TabAt(const wxPoint& point) const;
    void PaintCaption(wxDC& dc);
    void PaintTabRow(wxDC& dc);
    void PaintButtons(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    bool AcceptsFocus() const override { return HasCaption(); }
    bool AcceptsFocusFromKeyboard() const override { return HasCaption(); }

    IShellContext& m_context;
    CGadgetsFrame* m_frame;
    CMessageTarget m_target;
    std::vector<CGGChildTab> m_tabs;
    int m_selected = -1;
    int m_hovered = -1;
    wxWindow* m_inner = nullptr;
    wxBitmap m_icon;
    DWORD m_flags = 0;
    CString m_label;
    CString m_index;
    CString m_url;
    int m_expandedHeight = 0;
    CKLHtmlView* m_inclusiveView = nullptr;
    int m_inclusiveTab = -1;
    CGGTabChildSettings m_inclusiveSettings;
    CString m_pendingInclusive;  // the data its page was still loading for
};
