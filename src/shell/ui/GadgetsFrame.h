#pragma once

// A widget workspace: the widgets of a widgets XML document in a left column and a right
// column (a narrow side bar when the document asks for one).
//
// First cut: browser widgets only ("HTMLVIEW", "KLWEBMASK"), one CKLHtmlView each, named by
// their <index>; the session placeholders of their URLs are filled in at creation and a
// <methode>post</methode> widget is posted. Grid, tab and dialog widgets, the widgets' profile
// state and the collapsing side bar come with the full widget frame.
//
// Two steps, as the creator needs: SetWidgetsXml and SetOwnerBars, then Create.

#include <wx/panel.h>

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGGChild;
class wxBoxSizer;

class CGadgetsFrame : public wxPanel
{
public:
    static constexpr DWORD MaskGrid = 0x10;
    static constexpr DWORD MaskHtml = 0x44;
    static constexpr int kSideBarWidth = 360;

    CGadgetsFrame() = default;

    void SetWidgetsXml(const CString& xml) { m_xml = xml; }
    void SetOwnerBars(wxWindow* ownerBar, wxWindow* blueStrip);
    // The id "%CUSTOMER_TAB_ID%" of the widgets' URLs stands for.
    void SetCustomerTabId(int tabId) { m_customerTabId = tabId; }
    // Builds the widgets of the document; false (and no widgets) when it is no widgets document.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, bool visible);

    // The first widget named `name` whose type meets the mask, left column first; with
    // `innerView` its browser view instead. Null when there is none.
    wxWindow* FindWidget(const CString& name, DWORD typeMask, BOOL innerView) const;
    wxWindow* FindHtmlWidget(const CString& name, BOOL innerView) const
    {
        return FindWidget(name, MaskHtml, innerView);
    }
    CGGChild* FindChild(const CString& name, DWORD typeMask) const;
    wxWindow* GetOwnerBar() const { return m_ownerBar; }
    wxWindow* GetBlueStrip() const { return m_blueStrip; }
    const CString& GetFrameType() const { return m_frameType; }
    bool HasSideBar() const { return m_sideBar; }
    const std::vector<CGGChild*>& LeftColumn() const { return m_left; }
    const std::vector<CGGChild*>& RightColumn() const { return m_right; }

private:
    void BuildWidgets();

    CString m_xml;
    CString m_frameType;
    bool m_sideBar = false;
    wxWindow* m_ownerBar = nullptr;
    wxWindow* m_blueStrip = nullptr;
    int m_customerTabId = 0;
    std::vector<CGGChild*> m_left;
    std::vector<CGGChild*> m_right;
};
