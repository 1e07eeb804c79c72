#pragma once

// The result grid of a kind (GridKind), created for a grid view with its owner bar and set up
// (PreSubclassWindow), with the window id = the kind; null for a kind that is no result grid.

#include <wx/window.h>

class CStdGrid;
class COfferDlgBarBase;
class IGridsContext;

CStdGrid* CreateResultGrid(IGridsContext& context, int kind, wxWindow* parent, COfferDlgBarBase* ownerBar);
