#pragma once

// A text field whose text the program put there while the agent was elsewhere (a mirrored
// leg, a default, a hand-over) is replaced by what the agent types once he enters it, by key
// or by click (also a click into the field the program moved the focus to), instead of taking
// the typing onto its start or end ("MPMI"): the first character he types selects the whole text
// first. A text the agent typed himself, a caret he moved (arrow keys, a further click inside
// the field he clicked into) or a caret the program placed for further typing (a chosen
// suggestion) keep the usual editing.

#include <wx/string.h>

class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxTextCtrl;

class CFilledFieldSelection
{
public:
    // Gives the field this behaviour for its whole life.
    static void Attach(wxTextCtrl& field);
    // The program placed the caret in the field for the agent to type on (after a chosen
    // suggestion): the text counts as his.
    static void KeepCaret(wxTextCtrl& field);

private:
    explicit CFilledFieldSelection(wxTextCtrl& field);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);

    wxTextCtrl& m_field;
    // The text as the agent typed it last; empty before he typed. A visit without typing (the
    // program may give the field the focus) leaves it as it was.
    wxString m_agentText;
    // The field was entered holding the program's text: the next typed character replaces it.
    bool m_replaceOnType = false;
    // The agent pressed the mouse in the field since it last lost the focus.
    bool m_clickedIn = false;
};
