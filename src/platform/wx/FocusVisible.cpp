#include "platform/wx/FocusVisible.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace {

void OnMapped(GtkWidget* widget, gpointer)
{
    // After GTK's own map handler, which sets the state from the parent.
    if (GTK_IS_WINDOW(widget))
        gtk_window_set_focus_visible(GTK_WINDOW(widget), TRUE);
}

}  // namespace

void ShowFocusRingFromTheStart(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr || !GTK_IS_WINDOW(widget))
        return;
    g_signal_connect_after(widget, "map", G_CALLBACK(OnMapped), nullptr);
    if (gtk_widget_get_mapped(widget))
        gtk_window_set_focus_visible(GTK_WINDOW(widget), TRUE);
}
