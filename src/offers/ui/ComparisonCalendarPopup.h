#pragma once

// The calendar of the price comparison: the search server's calendar page in a small frame
// below the weekday of the date field. A day chosen there comes back to the command target as a
// title command "<text>#3#<TTMMJJ>#<holidays>"; the holidays the agent chose on the page (the
// federal state's school holidays it marks) are kept in the profile for the next time.

#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CMyFrame;
class IOffersContext;
class wxRect;
class wxWindow;

class CComparisonCalendarPopup
{
public:
    // `owner` is the dialog the frame floats on; the page's commands go to `commandTarget`.
    CComparisonCalendarPopup(IOffersContext& context, wxWindow* owner, HWND commandTarget);
    ~CComparisonCalendarPopup();
    CComparisonCalendarPopup(const CComparisonCalendarPopup&) = delete;
    CComparisonCalendarPopup& operator=(const CComparisonCalendarPopup&) = delete;

    // Shows the page for the travel type `port` below the screen rectangle `anchor`.
    void Show(const wxRect& anchor, int port);
    // The day a title command chose ("TTMMJJ"); nothing when it chose none.
    static std::optional<CString> ChosenDate(const CString& command);
    // After a title command: the frame hides and keeps the command's holidays.
    void Finish(const CString& command);
    void Close();

private:
    IOffersContext& m_context;
    wxWindow* m_owner;
    HWND m_commandTarget;
    CMyFrame* m_popup = nullptr;  // cleared by the frame when it goes
};
