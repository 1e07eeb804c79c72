#pragma once

// Lets a window of ours answer the desktop's assistive technologies (the AT-SPI tree a screen
// reader reads) with an accessible object of our own making instead of the anonymous panel GTK
// gives every wx window. wx windows are all widgets of one GTK class (wx's own container), and
// GTK asks a widget's class for its accessible object; the hook takes that question over for the
// widgets that were given a maker and hands every other widget to the class's own answer.
//
// The object is made when an assistive technology first asks, so a desktop without one pays
// nothing; it lives as long as the widget and forgets it when the widget is destroyed.

#include <functional>

#include <atk/atk.h>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

namespace AccessibleHook {

// Makes the accessible object of `widget`: a new reference of a GtkAccessible type (the hook sets
// its widget and initialises it).
using Maker = std::function<AtkObject*(GtkWidget* widget)>;

// The GTK widget of a wx window that takes the keyboard; nullptr before the window exists.
GtkWidget* WidgetOf(const wxWindow* window);

// From now on `window`'s widget answers with what `maker` makes. An object GTK made already is
// replaced at the next question.
void Install(wxWindow* window, Maker maker);
// The same for one widget of a window (the frame a scrolled window sits in).
void InstallOnWidget(GtkWidget* widget, Maker maker);

// Before the C++ side of a window goes (its widget may outlive it a little): the object made
// reads nothing of it any more and says it is defunct, and none is made again.
void Release(wxWindow* window);
void ReleaseWidget(GtkWidget* widget);

// The object the hook made for `window`, or nullptr while nobody asked (no event is worth
// sending then).
AtkObject* MadeFor(const wxWindow* window);

// The accessible object of `window` as the desktop sees it (made now if need be); nullptr before
// the window exists.
AtkObject* AccessibleOf(const wxWindow* window);

}  // namespace AccessibleHook
