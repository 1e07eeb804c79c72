#pragma once

// A widget workspace: the widgets of a widgets XML document (CWidgetsDocument) in two columns,
// or in a wide column and a narrow side bar (CWidgetColumns). The frame makes one CGGChild per
// activated widget with its stored per-user state, fills the session placeholders of their
// URLs, lays them out and finds them by name for the main window and the grids.
//
// Two steps, as the creator needs: SetWidgetsXml and SetOwnerBars, then Create. A document
// that cannot be read leaves an empty frame; one that breaks off shows the widgets read
// before the break; both are logged.

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/WidgetColumns.h"

class CGGChild;
class IShellContext;
class IWidgetContentFactory;

class CGadgetsFrame : public wxPanel
{
public:
    static constexpr DWORD MaskGrid = 0x10;
    static constexpr DWORD MaskHtml = 0x44;
    static constexpr DWORD MaskTabbed = 0x200000;
    static constexpr int kSideBarWidth = CWidgetColumns::kSideBarWidth;

    // The maker of grid, mask and vacancy-list views (the program's windows libraries); null:
    // such widgets show their caption only.
    static void SetContentFactory(IWidgetContentFactory* factory);
    static IWidgetContentFactory* GetContentFactory();

    explicit CGadgetsFrame(IShellContext& context);
    ~CGadgetsFrame() override;

    void SetWidgetsXml(const CString& xml) { m_xml = xml; }
    // The search bar the widgets serve (its window and message target) and what tells the blue
    // strip whether closed widgets exist.
    void SetOwnerBars(wxWindow* ownerBar, HWND ownerBarTarget, std::function<void(bool)> enableAddView = {});
    // Where a terminal-mask widget sends its close request.
    void SetFrameTarget(HWND frame) { m_frameTarget = frame; }
    // The id "%CUSTOMER_TAB_ID%" of the widgets' URLs stands for.
    void SetCustomerTabId(int tabId) { m_customerTabId = tabId; }
    // Builds the widgets of the document; false (and no widgets) when it is no widgets document.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, bool visible);

    // The first widget named `name` whose type meets the mask, left column first; with
    // `innerView` its inner view instead. Null when there is none.
    wxWindow* FindWidget(const CString& name, DWORD typeMask, BOOL innerView) const;
    wxWindow* FindGridWidget(const CString& name, BOOL innerView) const
    {
        return FindWidget(name, MaskGrid, innerView);
    }
    wxWindow* FindHtmlWidget(const CString& name, BOOL innerView) const
    {
        return FindWidget(name, MaskHtml, innerView);
    }
    wxWindow* FindTabWidget(const CString& name, BOOL innerView, DWORD mask) const
    {
        return FindWidget(name, mask | MaskTabbed, innerView);
    }
    CGGChild* FindChild(const CString& name, DWORD typeMask) const;
    // The offer's inclusive services in their sub-tab of the tabbed widget "TabbedView" (none:
    // nothing); null removes the sub-tab.
    void ShowInclusiveServicesTab(const CString* data);
    // Closes the sub-tab `tabName` of the tabbed widget `widgetName`.
    void CloseWidgetTab(const CString& widgetName, const CString& tabName);

    wxWindow* GetOwnerBar() const { return m_ownerBar; }
    HWND GetOwnerBarTarget() const { return m_ownerBarTarget; }
    HWND GetFrameTarget() const { return m_frameTarget; }
    const CString& GetFrameType() const { return m_frameType; }
    bool HasSideBar() const { return (m_frameFlags & CWidgetColumns::SideBar) != 0; }
    std::vector<CGGChild*> LeftColumn() const;
    std::vector<CGGChild*> RightColumn() const;
    const std::vector<CGGChild*>& Widgets() const { return m_widgets; }
    const CWidgetColumns* Columns() const { return m_columns.get(); }

    // ---- for the widgets
    void ReplaceUrlPlaceholders(CString& url) const;
    void RelayoutWidget(CGGChild* widget);
    // Every widget closed by its close button is shown again, each in its old place.
    void ShowHiddenWidgets();
    bool HasWidgetsToShowAgain() const;
    void SetSideBarCollapsed(bool collapsed, CGGChild* widget);
    CString UserName() const;
    bool DebugSwitch() const;

private:
    void BuildWidgets();
    int NumberOf(const CGGChild* widget) const;
    void TakeOver(const CGGChild* widget);
    void ApplyBoxes();
    void OnSize(wxSizeEvent& event);

    IShellContext& m_context;
    CString m_xml;
    CString m_frameType;
    DWORD m_frameFlags = 0;
    wxWindow* m_ownerBar = nullptr;
    HWND m_ownerBarTarget = nullptr;
    HWND m_frameTarget = nullptr;
    std::function<void(bool)> m_enableAddView;
    int m_customerTabId = 0;
    std::unique_ptr<CWidgetColumns> m_columns;
    std::vector<CGGChild*> m_widgets;  // by their number in m_columns
};
