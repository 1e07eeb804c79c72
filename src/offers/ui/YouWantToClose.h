// STAND-IN: replaced by the real class at merge
#pragma once

#include <wx/dialog.h>

class CYouWantToClose : public wxDialog
{
public:
    explicit CYouWantToClose(wxWindow* parent);
    int DoModal();  // IDOK or IDCANCEL
};
