// STAND-IN: replaced by the real class at merge
#pragma once

#include <wx/panel.h>

class COfferDlgBarBlau : public wxPanel
{
public:
    explicit COfferDlgBarBlau(wxWindow* parent);
    void SetViewMode(int modeFlags);
    void SetPicture(int kind);
    int GetBarHeight() const;

private:
    int m_height = 59;
};
