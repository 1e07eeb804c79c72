#pragma once

// The web content of the frame's workspaces as its other parts see it: the booking masks, the
// info and travel-type pages, the web results, the settings sheet and the flight booking form.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridView;

class IFramePages
{
public:
    virtual bool ShowBookingMask(BOOL show) = 0;
    virtual void OpenOnlineBookingTab(const CString& label) = 0;
    // The news page (or the one-way info page) of a grid view; the start page before a login.
    virtual void NavigateInfoPage(CGridView* view, BOOL oneWayInfo) = 0;
    // The city-trip or scheduled-flight page of the current workspace, made afresh.
    virtual void ShowTravelTypePage(int port) = 0;
    virtual void HideWebResults() = 0;
    virtual CString EndpointUrl(int id) const = 0;
    // The settings sheet, modal, on a page of CSheetSettings::EPage.
    virtual void OpenSettingsSheet(int startPage) = 0;
    virtual LRESULT OnOpenFlightBookingForm(WPARAM wParam = 0, LPARAM lParam = 0) = 0;

protected:
    ~IFramePages() = default;
};
