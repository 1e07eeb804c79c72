#pragma once

// Counts the modal dialogs on screen, of every kind the toolkit shows (own dialogs, message
// boxes, file dialogs). Each runs a loop of its own inside the handler that opened it, and the
// program's idle passes run inside that loop too: work of an idle pass that opens a window or
// destroys one asks first whether a dialog is open, since its opener's handler is still on the
// stack. Installed once, on the UI thread.

#include <wx/modalhook.h>

class CModalDialogWatch : public wxModalDialogHook
{
public:
    CModalDialogWatch();
    ~CModalDialogWatch() override;
    CModalDialogWatch(const CModalDialogWatch&) = delete;
    CModalDialogWatch& operator=(const CModalDialogWatch&) = delete;

    // How many modal dialogs are open now.
    int OpenDialogs() const { return m_open; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    int m_open = 0;
};
