// STAND-IN: replaced by the real class at merge
#include "offers/ui/YouWantToClose.h"

#include "platform/WinTypes.h"

CYouWantToClose::CYouWantToClose(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxS("Velmora"))
{
    CreateButtonSizer(wxOK | wxCANCEL);
}

int CYouWantToClose::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}
