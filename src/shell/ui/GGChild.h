#pragma once

// One widget of a widget workspace (CGadgetsFrame). First cut: a browser widget only — a
// CKLHtmlView on the widget's URL, navigated plainly or as a form POST. Captions, tabs,
// collapsing and the widget's profile state come with the full widget.

#include <wx/panel.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CKLHtmlView;

class CGGChild : public wxPanel
{
public:
    // Widget flags of this first cut.
    static constexpr DWORD FlagLeft = 0x1;
    static constexpr DWORD FlagRight = 0x2;
    static constexpr DWORD FlagBrowser = 0x4;
    static constexpr DWORD FlagWebMask = 0x40;
    static constexpr DWORD FlagNotNavigated = 0x20000;  // placeholders stay until the first navigation
    static constexpr DWORD FlagPost = 0x100000;

    CGGChild(wxWindow* parent, wxWindowID id);

    void Init(const CString& index, const CString& label, const CString& iconPath, DWORD flags, const CString& url);
    const CString& GetIndex() const { return m_index; }
    const CString& GetWidgetLabel() const { return m_label; }
    DWORD GetFlags() const { return m_flags; }
    const CString& GetUrl() const { return m_url; }
    CKLHtmlView* GetInnerView() const { return m_view; }
    // The widget's own index and flags that meet the mask; exact, case-sensitive names.
    bool MatchesIndex(const CString& name, DWORD typeMask, bool selectSubTab) const;

    // Navigates the inner view as the flags say (GET, or a POST of the query part).
    void Navigate();
    // A plain GET of the widget URL (after login, notepad refresh).
    void NavigateUrl();
    // Rewrites the "&CustomerTabId=" value of a browser widget's URL.
    void SetCustomerTabId(int tabId);

private:
    CString m_index;
    CString m_label;
    CString m_icon;
    DWORD m_flags = 0;
    CString m_url;
    CKLHtmlView* m_view = nullptr;
};
