/*
 * Keeps the count through wx's modal hook: Enter raises it, Exit lowers it, between Register and
 * Unregister.
 */
#include "platform/wx/ModalDialogWatch.h"

#include <wx/defs.h>

CModalDialogWatch::CModalDialogWatch()
{
    Register();
}

CModalDialogWatch::~CModalDialogWatch()
{
    Unregister();
}

int CModalDialogWatch::Enter(wxDialog*)
{
    ++m_open;
    // The dialog is shown as usual.
    return wxID_NONE;
}

void CModalDialogWatch::Exit(wxDialog*)
{
    --m_open;
}
