#pragma once

// A desktop for tests: it opens nothing and writes down every URL it was asked to open and
// every message and status text it was asked to show.

#include <vector>

#include "common/ApplicationShell.h"

namespace vel::test {

class RecordingShell : public IApplicationShell
{
public:
    void ShowMessage(const CString& text, UINT) override { messages.push_back(text); }
    void ShowStatusText(const CString& text) override { statusTexts.push_back(text); }
    bool SetClipboardText(const CString&, HWND) override { return true; }
    bool OpenUrl(const CString& url) override
    {
        urls.push_back(url);
        return true;
    }
    int PrimaryScreenWidth() const override { return 1280; }

    std::vector<CString> urls;
    std::vector<CString> messages;
    std::vector<CString> statusTexts;
};

}  // namespace vel::test
