/*
 * Defines the event's type once for the whole program.
 */
#include "platform/wx/ContentWidthEvent.h"

wxDEFINE_EVENT(VEL_EVT_CONTENT_WIDTH_CHANGED, wxCommandEvent);
