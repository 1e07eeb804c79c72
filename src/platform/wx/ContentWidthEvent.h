#pragma once

// A window whose content needs another width to be read without a sideways scroll (a grid whose
// prices grew with a new answer) tells its parents: a splitter above it may have to give its pane
// more room. A command event, so it climbs the parents up to the frame.

#include <wx/event.h>

wxDECLARE_EVENT(VEL_EVT_CONTENT_WIDTH_CHANGED, wxCommandEvent);
