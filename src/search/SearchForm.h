#pragma once

// The values of a search bar's controls, keyed by control id, without windows. The bar reads
// its controls into a form before it builds a search and writes back what the builders changed
// (a normalised duration, a cleared field); the parameter builders, the chain and the travel-type
// rules read and write only the form, so they run in tests without a display.
//
// A control that the bar's template lacks is absent from the form (Exists is false); the
// builders skip such controls as the bar skips missing windows. Reading an absent control gives
// the empty value (text "", selection -1, unchecked, item data 0).

#include <map>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SFormControl
{
    bool shown = true;
    bool enabled = true;
    CString text;                   // edits and the caption of buttons and labels
    int selection = -1;             // combos and lists: the selected index, -1 none
    bool checked = false;           // check boxes, radios, toggles
    std::vector<CString> items;     // combos and lists: the entries
    std::vector<INT_PTR> itemData;  // combos and lists: the data of each entry (parallel to items)
    bool changed = false;           // set by every writer; the bar pushes only changed controls
};

class CSearchForm
{
public:
    // Adds the control (or gives the existing one).
    SFormControl& Add(int id);
    void Remove(int id);
    bool Exists(int id) const { return m_controls.count(id) != 0; }
    // Exists and shown.
    bool IsShown(int id) const;
    const SFormControl* Find(int id) const;
    SFormControl* Find(int id);

    CString GetText(int id) const;
    int GetSelection(int id) const;
    bool IsChecked(int id) const;
    // The item data of the selected entry; 0 without a selection.
    INT_PTR GetSelectedData(int id) const;
    // The text read as a signed number the way the bar reads an edit (leading blanks, sign,
    // digits; anything else ends the number; no digits give 0).
    int GetNumber(int id) const;

    // Writers do nothing for an absent control and mark the control changed.
    void SetText(int id, const CString& text);
    void SetSelection(int id, int index);
    void SetChecked(int id, bool checked);
    void Show(int id, bool shown);
    void Enable(int id, bool enabled);
    void SetItems(int id, std::vector<CString> items, std::vector<INT_PTR> itemData = {});

    const std::map<int, SFormControl>& Controls() const { return m_controls; }
    void ClearChanged();

private:
    std::map<int, SFormControl> m_controls;
};
