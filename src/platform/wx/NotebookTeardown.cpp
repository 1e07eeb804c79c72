/*
 * Switches off a GTK notebook's tabs; a null book or a widget of another kind is left alone.
 */
#include "platform/wx/NotebookTeardown.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>

void HideTabsForTeardown(wxBookCtrlBase* book)
{
    if (book == nullptr)
        return;
    auto* widget = static_cast<GtkWidget*>(book->GetHandle());
    if (widget != nullptr && GTK_IS_NOTEBOOK(widget))
        gtk_notebook_set_show_tabs(GTK_NOTEBOOK(widget), FALSE);
}
