// STAND-IN: replaced by the real class at merge
#pragma once

#include <wx/panel.h>

#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class wxStaticText;

class CKLHtmlView : public wxPanel
{
public:
    explicit CKLHtmlView(wxWindow* parent, wxWindowID id = wxID_ANY);
    void Navigate(const CString& url, const CString& headers = {});
    void Navigate2Post(const CString& url, const std::string& postData, const CString& headers);
    const CString& GetUrl() const;  // the last URL navigated to
    void SetSilent(bool silent);
    void EnableResultCallback(int commandId);
    void EnableTitleCommands(int commandId);
    void SetOwner(HWND owner);
    bool CallJSVoidFunction(int scriptId, const CString& argument);  // false: no page yet
    const CString& GetPostData() const { return m_postData; }
    // The browser's edit commands.
    void Copy() { }
    void Cut() { }
    void Paste() { }

private:
    CString m_url;
    CString m_postData;
    wxStaticText* m_label = nullptr;
};
