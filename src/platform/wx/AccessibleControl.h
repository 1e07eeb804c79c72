#pragma once

// What an owner-drawn control is to an assistive technology: its role (push button, check box,
// page tab), its name (the caption it paints, read at each question so that it follows a switch of
// the language) and the one action it offers ("press" for a button, "toggle" for a check box),
// which does what a click does. GTK knows nothing of a control that paints itself and shows it as
// an anonymous panel; the control describes itself once, in its own class.

#include <functional>
#include <string>

#include <atk/atk.h>
#include <wx/string.h>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

struct SAccessibleControl
{
    AtkRole role = ATK_ROLE_PUSH_BUTTON;
    std::function<wxString()> name;
    // The action's name ("press", "toggle") and what it does; no action when empty.
    std::string actionName;
    std::function<void()> action;
    // A control with a checked state (check box, toggle button, chosen tab) answers it here.
    std::function<bool()> checked;
};

// From now on `window` reaches the desktop as `control` describes it. The action runs on the
// window's event loop after the assistive technology's call has returned, as a click would.
void MakeAccessibleControl(wxWindow* window, SAccessibleControl control);

// The widgets a composite window is made of (its scrolled frame, its own area) reach the desktop
// under `name`, read at each question, with their children as they are.
void NameAccessibleFrames(wxWindow* window, std::function<wxString()> name);

// Undoes NameAccessibleFrames before the window's C++ side goes.
void ReleaseAccessibleFrames(wxWindow* window);

// One widget of the toolkit's own (the scrolled frame of a web view) reaches the desktop under
// `name`, read at each question, in `role`, with its children as they are.
void NameAccessibleWidget(GtkWidget* widget, AtkRole role, std::function<wxString()> name);

// Tells a listening assistive technology that the checked state of `window` changed.
void NotifyAccessibleChecked(wxWindow* window, bool checked);

// Gives a window that GTK describes itself (a text field, a list, a combo box) the name of the
// label the agent reads beside it, and, when that label is a window too, the labelled-by
// relation to it (in place of the one to a label it stood by before).
void NameAccessibleControl(wxWindow* control, const wxString& name, wxWindow* label = nullptr);
