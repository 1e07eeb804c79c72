#pragma once

// The result grid of a kind (GridKind), created for a grid view with its owner bar and set up
// (PreSubclassWindow), with the window id = the kind. Kinds whose grid is not built yet get a
// plain CStdGrid with that kind's columns, sort columns and page size.

#include <wx/window.h>

class CStdGrid;
class COfferDlgBarBase;

CStdGrid* CreateResultGrid(int kind, wxWindow* parent, COfferDlgBarBase* ownerBar);
