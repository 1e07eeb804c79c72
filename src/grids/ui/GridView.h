// STAND-IN: replaced by the real class at merge
#pragma once

// A result-grid view as the main frame places it in a splitter pane: a caption over an empty
// grid area. The real grids come with the result grids.

#include <wx/panel.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class wxStaticText;

class CGridView : public wxPanel
{
public:
    explicit CGridView(wxWindow* parent);

    void CreateGrid(UINT captionId, int kind);
    void NavigateInfoPage(const CString& view);
    void CreateMarketPlaceView(int port);
    void ShowMarketPlace(bool show);
    void SetPriceHeading(const CString& heading);
    void UpdateOptionalColumn() { ++m_optionalColumnUpdates; }
    void ResetInfoTabs() { ++m_infoTabResets; }
    int GetOptionalColumnUpdates() const { return m_optionalColumnUpdates; }
    int GetInfoTabResets() const { return m_infoTabResets; }

    // The grid object of the view (the grid area).
    wxWindow* GetGrid() const { return m_grid; }
    int GetKind() const { return m_kind; }
    CString GetCaption() const;
    const CString& GetPriceHeading() const { return m_priceHeading; }
    const CString& GetInfoPage() const { return m_infoPage; }
    int GetMarketPlacePort() const { return m_marketPlacePort; }

private:
    wxStaticText* m_caption = nullptr;
    wxWindow* m_grid = nullptr;
    int m_kind = -2;
    CString m_priceHeading;
    CString m_infoPage;
    int m_marketPlacePort = 0;
    int m_optionalColumnUpdates = 0;
    int m_infoTabResets = 0;
};
