#pragma once

// Records what reaches a search bar, for the tests of the bar's senders: each message with its
// wParam and, for the messages whose lParam points to a text, that text. It watches the bar
// from Watch until it goes (or the bar goes first).

#include <wx/weakref.h>

#include <vector>

#include "common/WindowMessageIds.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ui/OfferDlgBarBase.h"

namespace vel::test {

class CBarMessageRecorder
{
public:
    struct SReceived
    {
        UINT message;
        WPARAM wParam;
        CString text;  // the text lParam pointed to, when it points to one
    };

    CBarMessageRecorder() = default;
    explicit CBarMessageRecorder(COfferDlgBarBase* bar) { Watch(bar); }
    ~CBarMessageRecorder()
    {
        if (COfferDlgBarBase* bar = m_bar.get())
            bar->SetMessageObserver(nullptr);
    }
    CBarMessageRecorder(const CBarMessageRecorder&) = delete;
    CBarMessageRecorder& operator=(const CBarMessageRecorder&) = delete;

    void Watch(COfferDlgBarBase* bar)
    {
        if (COfferDlgBarBase* before = m_bar.get())
            before->SetMessageObserver(nullptr);
        m_bar = bar;
        if (bar != nullptr)
            bar->SetMessageObserver([this](UINT message, WPARAM wParam, LPARAM lParam) {
                SReceived received{message, wParam, {}};
                if (CarriesText(message, wParam) && lParam != 0)
                    received.text = *reinterpret_cast<const CString*>(lParam);
                m_received.push_back(received);
            });
    }

    const std::vector<SReceived>& Received() const { return m_received; }

private:
    static bool CarriesText(UINT message, WPARAM wParam)
    {
        // Page 10 of UM_SHOWWEBPAGE carries the start pop-up record, not a text.
        constexpr WPARAM kLinkPage = 9;
        return message == UM_BOOKINGHANDOVER || message == UM_CRSEXPORTREQUEST ||
            (message == UM_SHOWWEBPAGE && wParam == kLinkPage) || message == UM_TITLECOMMAND ||
            message == UM_REGIONCHOSEN || message == UM_SHOWREGIONINFO || message == UM_EXTERNALMSG ||
            message == UM_OPENKILLRULES || message == UM_SHOWPRICECALC || message == UM_IRISPLUSPAGE;
    }

    wxWeakRef<COfferDlgBarBase> m_bar;
    std::vector<SReceived> m_received;
};

}  // namespace vel::test
