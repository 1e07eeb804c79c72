#pragma once

// The program's message boxes. The buttons carry the captions of the string tables in the
// interface language (GTK would label them in the process's language, or in English where the
// machine lacks the locale), and a box without a caption of its own is titled with the
// application's name of the agent's edition ("%APPLICATIONNAME%").
//
// Style and result are wxMessageBox's: wxOK, wxYES_NO, wxCANCEL, the icon and default flags
// in; wxOK, wxYES, wxNO or wxCANCEL out.

#include <wx/string.h>

class wxMessageDialog;
class wxWindow;

class CMessageBox
{
public:
    static int Show(
        const wxString& text, long style = wxOK, wxWindow* parent = nullptr, const wxString& caption = wxString());

    // The caption of a box that names none.
    static wxString DefaultCaption();

    // Puts the string tables' captions on the buttons a dialog of `style` has.
    static void LabelButtons(wxMessageDialog& dialog, long style);
};
