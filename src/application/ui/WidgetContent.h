#pragma once

// The main window's maker of widget views from the libraries above the shell: the result grids
// of grid widgets (with their caption strip and buttons), the terminal booking mask and the
// vacancy list of a vacancy sub-tab.

#include "shell/ui/WidgetContentFactory.h"

class CMainFrame;

class CWidgetContent : public IWidgetContentFactory
{
public:
    explicit CWidgetContent(CMainFrame& frame)
        : m_frame(frame)
    { }

    // Grid kind and caption of a grid widget's name; false for any other name.
    static bool GridKindOf(const CString& index, int& kind, UINT& captionId);

    wxWindow* CreateGrid(wxWindow* parent, const CString& index, wxWindow* ownerBar) override;
    wxWindow* CreateTerminalMask(wxWindow* parent, HWND frame) override;
    wxWindow* CreateVacancyList(wxWindow* parent) override;

private:
    CMainFrame& m_frame;
};
