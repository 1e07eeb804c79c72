#pragma once

// The program's embedded browser view: a web page of the program's servers inside one of its
// windows, and the small bridge by which that page and the program talk.
//
// - Page to program, by the title: a document title that begins with "KLM_" or "KLVM_" is a
//   command; it is sent to the owner as UM_TITLECOMMAND (once EnableTitleCommands was called).
// - Page to program, by window.external: every method the page calls on it goes, synchronously
//   (the page's script waits), to the external dispatch; by default the view's own, whose
//   SendMessage and Pray send the text to the owner as UM_EXTERNALMSG and return true.
// - Program asks the page after loading: once a document of the program's own servers has
//   loaded, its function KLVRRESULT (or that of its frame "VRBODY") is called and a non-empty
//   text result goes to the owner as UM_TITLECOMMAND (once EnableResultCallback was called).
// - Program to page: CallJSVoidFunction, CallJSStringFunction, CallJSLongFunction call page
//   functions chosen by small ids (or by name).
//
// The bridge serves only documents of the program's own servers: a page of another host gets
// no window.external, and its title and KLVRRESULT reach nobody. Navigations carry the fixed
// User-Agent text; an Authorization header goes only to own hosts.
//
// Messages go to the owner (SetOwner) with wParam = the command id of EnableResultCallback /
// EnableTitleCommands, or, without owner, to the parent target given at construction with
// wParam 0; with neither nothing is sent. The lParam text (a const CString*) is valid during
// the call only.

#include <wx/panel.h>

#include <json/value.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/PageFunctions.h"

class CHtmlPopUp;

// What a page sees as window.external. Calls arrive on the UI thread while the page's script
// waits for the result.
class IExternalDispatch
{
public:
    virtual ~IExternalDispatch() = default;
    // `args` is a JSON array of the call's arguments as the page gave them (texts, numbers,
    // booleans). Returns false for a method the object does not have: the page's call then
    // throws. `result` stays null for a method without result.
    virtual bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) = 0;
};

class CKLHtmlView : public wxPanel, public IExternalDispatch
{
public:
    // m_dwFlags
    static constexpr DWORD FlagResultCallback = 0x1;
    static constexpr DWORD FlagTitleCommands = 0x2;

    // "Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937"
    static CString AgentText();

    // Where a page's links and navigations to the program's own protocol ("velmora:",
    // "velmora2:", "orvado:") go instead of the browser: the application hands them to the main
    // window as coming from a page. `fromOwnPage` tells whether the page that asked was one of
    // the program's own servers, judged when it asked. Without a handler they are dropped.
    using ProtocolUrlHandler = std::function<void(const CString& url, bool fromOwnPage)>;
    static void SetProtocolUrlHandler(ProtocolUrlHandler handler);
    static bool IsProgramProtocolUrl(const CString& url);

    // `parentTarget`: where messages go while no owner is set (wParam 0); may be null.
    explicit CKLHtmlView(wxWindow* parent, wxWindowID id = wxID_ANY, HWND parentTarget = nullptr);
    ~CKLHtmlView() override;

    // ---- set up by the creator
    void SetOwner(HWND owner);
    void SetSilent(bool silent);  // false only under the debug switch: script errors are shown
    void EnableResultCallback(int commandId);
    void EnableTitleCommands(int commandId);
    // null: the view's own dispatch (SendMessage, Pray). The object must outlive the view.
    void SetExternalDispatch(IExternalDispatch* dispatch);
    // The style sheet given to every page; empty means "body { border: 0 }".
    void SetHostCss(const CString& css);
    // Runs when the page closes its own window (window.close()); without one the view closes
    // its top-level window when that is a popup frame.
    void SetCloseHandler(std::function<void()> onPageClosed);
    // Called once the shown document is complete, after the page was asked for its result.
    void SetDocumentCompleteHandler(std::function<void()> onDocumentComplete);
    // How long a navigation waits for its server's answer (a minute unless set); then, as for a
    // server that cannot be reached or answers with an HTTP error, the view shows the program's
    // own page that names the address and the reason (shell/PageLoadFailure.h) and logs it.
    void SetLoadPatience(std::chrono::milliseconds patience);

    // ---- navigation. Header lines are separated by line feeds (BuildHeaders rebuilds them);
    // an empty text means none.
    void Navigate(const CString& url, const CString& headers = {});
    // A form POST of `postData` (its bytes as they are) to `url`.
    void Navigate2Post(const CString& url, const std::string& postData, const CString& headers);
    void Reload();
    const CString& GetUrl() const { return m_url; }            // the last URL navigated to
    const CString& GetPostData() const { return m_postData; }  // of the last navigation; bytes widened
    CString GetLocationUrl() const;                            // the document shown now

    // ---- program to page. FALSE when there is no document, no such function, an id outside
    // the table, or the call failed (logged).
    BOOL CallJSVoidFunction(int id, const CString& argument);
    BOOL CallJSVoidFunction(const CString& functionName, const CString& argument);
    BOOL CallJSStringFunction(int id, const CString& argument, CString& result);
    BOOL CallJSLongFunction(int id, const CString& argument, long& result);

    // ---- the browser's edit commands
    void Cut();
    void Copy();
    void Paste();

    // The popup frame that takes the windows this view's pages open; null while there is none.
    CHtmlPopUp* GetPopup() const { return m_pPopup; }

    // IExternalDispatch: SendMessage(number, text) and Pray(number, text) → UM_EXTERNALMSG.
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override;

    // The header text a navigation of the view sends (null: none given): the caller's lines and
    // the program's User-Agent line.
    static CString BuildHeaders(const CString* headers);

protected:
    // For views whose page has no window.external of the view's own (null dispatch = none).
    void UseOwnDispatchWhenNoneSet(bool use) { m_bOwnDispatch = use; }
    // For views that show pages without scroll bars.
    void SetExtraCss(const CString& css);

private:
    bool IsShowingOwnDocument() const;
    HWND MessageTarget(WPARAM& wParam) const;
    void ApplyCss();
    void OnTitleChanged(const CString& title);
    void OnDocumentComplete();
    bool HandOverProtocolUrl(const CString& url);
    void OnNewWindow(const CString& url, const CString& target);
    void OnPageClosed();
    void SizePopup();
    bool CallPageFunction(
        const CString& name, const CString& argument, const CString& handling, CPageFunctions::SAnswer& answer);
    bool OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result);

    HWND m_pOwner = nullptr;
    HWND m_parentTarget = nullptr;
    IExternalDispatch* m_pExternal = nullptr;
    DWORD m_dwFlags = 0;
    CHtmlPopUp* m_pPopup = nullptr;
    int m_nCommandId = -1;
    CString m_strHostCss;
    CString m_url;
    CString m_postData;
    CString m_strExtraCss;
    bool m_bSilent = true;
    bool m_bOwnDispatch = true;
    std::function<void()> m_onPageClosed;
    std::function<void()> m_onDocumentComplete;
    struct SBrowser;
    std::unique_ptr<SBrowser> m_browser;
};
