#pragma once

// A desktop for tests: it opens nothing and writes down every URL it was asked to open.

#include <vector>

#include "common/ApplicationShell.h"

namespace vel::test {

class RecordingShell : public IApplicationShell
{
public:
    void ShowMessage(const CString&, UINT) override { }
    bool SetClipboardText(const CString&, HWND) override { return true; }
    bool OpenUrl(const CString& url) override
    {
        urls.push_back(url);
        return true;
    }
    int PrimaryScreenWidth() const override { return 1280; }

    std::vector<CString> urls;
};

}  // namespace vel::test
