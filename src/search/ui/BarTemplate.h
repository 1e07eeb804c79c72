#pragma once

// The dialog templates of the search bars as tables: each control with its kind, id, place and
// caption. CreateBarControls makes the wx controls of a table on a bar; PullForm and PushForm
// move the values between those controls and the bar's CSearchForm (a control of the table is
// a control of the form; one missing from the table is missing from the form).

#include <functional>
#include <span>
#include <vector>

#include <wx/checkbox.h>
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
    TagCombo,     // CTagSearchComboBox; textId: the text of its first item
    Check,        // wxCheckBox
    TagCheck,     // CHtCheckBox of the tag at position id - BarId::HotelTag1
    HiddenCheck,  // wxCheckBox that is never shown
    Radio,        // wxRadioButton (the first of a group has groupStart)
    Button,       // wxButton
    ColorButton,  // CVRColorButton with a drop-down arrow
    LinkButton,   // CVRLinkButton
    ImageCheck,   // CImageCheckbox
    Spin,         // wxSpinButton (vertical)
    Transfer      // the transfer choice (a wxChoice filled from CTransferComboBox)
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

// The check box of the hotel tag at one position of the bar (2362-2365): it is as wide as the
// tag's name needs, at least its template's width and at most its widest width (two and a half
// times the template's until the bar gives it a whole line of its own; the names are the
// agency's own and may be long; the bar moves its neighbours along or breaks the row). The name
// is shown as it is (an '&' in it is no mnemonic), cut with "..." beyond the widest width, and
// whole in the tooltip.
class CBarTagCheckBox : public wxCheckBox
{
public:
    CBarTagCheckBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    void SetTagText(const wxString& name);
    // The widest the box may be (never below its template's width); the name is cut to it.
    void SetWidest(int width);
    const wxString& GetTagText() const { return m_name; }

    bool Show(bool show = true) override;
    bool SetFont(const wxFont& font) override;

protected:
    // The width the name needs within the box's least and widest; the height grows to the
    // toolkit's minimum around its centre.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    // The name again, cut to the widest width (the toolkit's measures change with the font and
    // when the box is first shown).
    void FitName();
    int WidthOfName() const;

    int m_width;
    int m_widest;
    wxString m_name;
};

// The travel-type radios of a bar's top row, each followed by its label, left to right; both
// bars show the same row. `radio` and `label` make the control at `x` in the bar's own rows.
using RadioDefMaker = std::function<SBarControlDef(int id, int x, bool groupStart)>;
using LabelDefMaker = std::function<SBarControlDef(int id, int x, int width, UINT textId)>;
void AppendTravelTypeRow(std::vector<SBarControlDef>& table, const RadioDefMaker& radio, const LabelDefMaker& label);

// Creates the controls of `table` as children of `bar`; KLEdits notify `notifyTarget`.
void CreateBarControls(wxWindow* bar, std::span<const SBarControlDef> table, HWND notifyTarget);
// Adds every control of `table` to `form` and reads their values, visibility and lists.
void PullForm(wxWindow* bar, std::span<const SBarControlDef> table, CSearchForm& form);
// Writes the changed controls of `form` back to the windows and clears the changed marks; the
// controls are then fitted to their new texts (FitBarControls).
void PushForm(wxWindow* bar, CSearchForm& form);
// Gives each shown control of `table` the room its text needs in the bar's language and font
// and moves its right-hand neighbours along (platform/wx/FitControlsToText.h).
void FitBarControls(wxWindow* bar, std::span<const SBarControlDef> table);
