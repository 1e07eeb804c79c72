#pragma once

// The desktop as the headless application object sees it (IApplicationShell), on wx: message
// boxes, the clipboard, the default browser and the primary screen. Calls come from the UI
// thread; a message asked for on another thread is shown on the UI thread later, since no
// worker may touch a window.

#include "app/ApplicationShell.h"

class CWxApplicationShell : public IApplicationShell
{
public:
    // The icon bits of a Windows message-box type.
    static constexpr UINT IconError = 0x10;
    static constexpr UINT IconQuestion = 0x20;
    static constexpr UINT IconWarning = 0x30;
    static constexpr UINT IconInformation = 0x40;

    void ShowMessage(const CString& text, UINT type) override;
    bool SetClipboardText(const CString& text, HWND owner) override;
    bool OpenUrl(const CString& url) override;
    int PrimaryScreenWidth() const override;

    // wxMessageBox style flags for the icon part of a message-box type.
    static long IconStyleOf(UINT type);
};
