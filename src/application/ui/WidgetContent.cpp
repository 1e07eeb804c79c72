/*
 * Creates grids, terminal masks and vacancy lists as child windows of a given parent. What the
 * caller leaves open comes from the main frame: its current bar, its window handle or the data of
 * its current workspace.
 */
#include "application/ui/WidgetContent.h"

#include <memory>

#include "application/OfferViewApp.h"
#include "application/SPLITTER.h"
#include "application/ui/MainFrame.h"
#include "application/ApplicationStringIds.h"
#include "export/ui/MaskeView.h"
#include "grids/ui/GridView.h"
#include "offers/VakanzData.h"
#include "offers/ui/VakanzListView.h"
#include "search/ui/OfferDlgBarBase.h"

// Grid numbers start at 1 and kinds at 0: "Grid3" gives kind 2 with the offers caption. For an
// unknown index the outputs stay untouched.
bool CWidgetContent::GridKindOf(const CString& index, int& kind, UINT& captionId)
{
    struct SGrid
    {
        const wchar_t* index;
        int kind;
        UINT captionId;
    };
    static constexpr SGrid kGrids[] = {
        {L"Grid1", 0, IDS_GRID_REGIONS},
        {L"Grid2", 1, IDS_GRID_HOTELS},
        {L"Grid3", 2, IDS_GRID_OFFERS},
        {L"Grid4", 3, IDS_GRID_OUTBOUND_FLIGHTS},
        {L"Grid5", 4, IDS_GRID_RETURN_FLIGHTS},
    };
    for (const SGrid& grid : kGrids) {
        if (index == grid.index) {
            kind = grid.kind;
            captionId = grid.captionId;
            return true;
        }
    }
    return false;
}

wxWindow* CWidgetContent::CreateGrid(wxWindow* parent, const CString& index, wxWindow* ownerBar)
{
    int kind = 0;
    UINT captionId = 0;
    // An unknown index ends here, before a window exists, so callers must expect null.
    if (!GridKindOf(index, kind, captionId))
        return nullptr;
    // The cast gives null both for a missing owner and for a window of another class; either way
    // the current bar is used.
    auto* bar = dynamic_cast<COfferDlgBarBase*>(ownerBar);
    auto* view = new CGridView(AfxGetApp()->GridsContext(), parent);
    view->CreateGrid(captionId, kind, bar != nullptr ? bar : m_frame.Bars().GetCurrentBar());
    return view;
}

wxWindow* CWidgetContent::CreateTerminalMask(wxWindow* parent, HWND frame)
{
    return new CMaskeView(parent, wxID_ANY, frame != nullptr ? frame : m_frame.GetSafeHwnd());
}

wxWindow* CWidgetContent::CreateVacancyList(wxWindow* parent)
{
    auto* list = new CVakanzListView(AfxGetApp()->OffersContext(), parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    SPLITTER* workspace = m_frame.GetCurrentWorkspace();
    std::shared_ptr<CVakanzData> data = workspace != nullptr ? workspace->pVakanzData : nullptr;
    // Shares the workspace's data object with the list. Without a workspace, or when it has no
    // data yet, the list gets an empty object of its own, so Attach never receives null.
    list->Attach(data != nullptr ? data : std::make_shared<CVakanzData>());
    return list;
}
