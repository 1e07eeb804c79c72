#pragma once

// The dialog templates of the search bars as tables: each control with its kind, id, place and
// caption. CreateBarControls makes the wx controls of a table on a bar; PullForm and PushForm
// move the values between those controls and the bar's CSearchForm (a control of the table is
// a control of the form; one missing from the table is missing from the form).

#include <span>

#include <wx/gdicmn.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchForm.h"

class wxWindow;

enum class EBarControl
{
    Label,        // wxStaticText; a click on a travel-type label acts as a click on its radio
    Edit,         // wxTextCtrl
    KLEdit,       // CKLEdit with notifyId (tells the bar when it loses the focus)
    Combo,        // read-only wxChoice
    Check,        // wxCheckBox
    HiddenCheck,  // wxCheckBox that is never shown
    Radio,        // wxRadioButton (the first of a group has groupStart)
    Button,       // wxButton
    ColorButton,  // CVRColorButton with a drop-down arrow
    LinkButton,   // CVRLinkButton
    ImageCheck,   // CImageCheckbox
    Spin,         // wxSpinButton (vertical)
    Transfer      // the transfer choice (a wxChoice filled from CTransferChoice)
};

struct SBarControlDef
{
    int id = 0;
    EBarControl kind = EBarControl::Label;
    wxRect rect;                // pixels in the bar
    UINT textId = 0;            // caption from the string tables (0: `text`)
    const wchar_t* text = L"";  // caption of its own (codes, "W", numbers)
    int notifyId = -1;          // KLEdit
    bool groupStart = false;    // Radio
    bool hidden = false;        // not shown at creation
};

// Creates the controls of `table` as children of `bar`; KLEdits notify `notifyTarget`.
void CreateBarControls(wxWindow* bar, std::span<const SBarControlDef> table, HWND notifyTarget);
// Adds every control of `table` to `form` and reads their values, visibility and lists.
void PullForm(wxWindow* bar, std::span<const SBarControlDef> table, CSearchForm& form);
// Writes the changed controls of `form` back to the windows and clears the changed marks.
void PushForm(wxWindow* bar, CSearchForm& form);
