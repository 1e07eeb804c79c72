#pragma once

// The price comparison's mark of listed offers for the ServiceCenter: the request that sends
// the offers' transfer texts, and its answer, which tells the ServiceCenter's new count or why
// it took none. After every answer the local copy of the ServiceCenter's offers is refreshed,
// so that the next login can restore them.

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IOffersContext;
class ISearchBarFrame;

class CComparisonServiceCenterMark
{
public:
    using ShowMessage = std::function<void(const CString& text, UINT icon)>;

    CComparisonServiceCenterMark(IOffersContext& context, ShowMessage show);

    // Sends the mark of `offers`; the request service answers to `target`. False when there is
    // no connection.
    bool Send(const std::vector<CString>& offers, HWND target) const;
    // Reads the answer; the count goes to the application, whose count notice the windows that
    // show it (the frame's ServiceCenter tab) hear. The frame is not needed for that any more.
    void ReadAnswer(const CString& answer, ISearchBarFrame* frame) const;

private:
    IOffersContext& m_context;
    ShowMessage m_show;
};
