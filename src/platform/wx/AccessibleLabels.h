#pragma once

// Names the controls of a window after the labels the agent reads beside them, as a sighted
// agent pairs them: a field, list or drop-down takes the label to its left on its row (else the
// one just above it); a check box or radio button without a caption of its own takes the label to
// its right. The labels become labels for assistive technologies, also the ones the window paints
// itself (wx's generic static text), and each named control is labelled by its label. A control
// no label stands by is named after its tooltip.
//
// The windows inside `parent` (panels, the pages of a notebook) are named the same way, each on its own. Call it once the window's
// controls are placed; again after they move or their texts change.

#include <functional>

#include <wx/string.h>

class wxWindow;

void NameControlsByTheirLabels(wxWindow* parent);

// A control that the label beside it does not tell apart from its neighbours (one of a row of
// fields under one label), or that no label stands by (a drop-down would be called by the value
// it shows), is called `name` from now on, read now and at each naming by its labels, and is
// labelled by `label` (a window beside it with the same parent) when given. Call it once the
// control exists.
void NameControlItself(wxWindow* control, std::function<wxString()> name, wxWindow* label = nullptr);
