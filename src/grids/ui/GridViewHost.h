#pragma once

// What a grid view needs of the main window, which lives in a library above the grids: the
// current workspace (for its vacancy list), the grids of the other panes, and the object the
// market-place page sees as window.external. The main window registers itself
// (CGridView::SetHost) for its life.

class CStdGrid;
class IExternalDispatch;
struct SPLITTER;

class IGridViewHost
{
public:
    virtual ~IGridViewHost() = default;
    virtual SPLITTER* GetCurrentWorkspace() = 0;
    // The result grid of a kind in the current workspace, or null.
    virtual CStdGrid* GetGrid(int kind) = 0;
    virtual IExternalDispatch* GetPageDispatch() = 0;
};
