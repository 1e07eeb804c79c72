/*
 * Shows a popup over one 32-bit word, m_word, which is the only source of the result; the check
 * boxes and combos just mirror it. Create builds the controls and then fills them from the word,
 * so SetBits works before or after it. A click or a choice goes straight into m_word, and
 * GetResult hands that word out with its count. OK and Cancel both report to the owner by a posted
 * message, and of the two only Cancel hides the window here.
 */
#include "search/ui/ObjektATT2.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "platform/wx/AccessibleLabels.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"
#include "search/ObjektAttributeTable.h"
#include "shell/ui/ColourButton.h"

namespace {

constexpr COLORREF kTextColour = RGB(0, 0, 153);

// The check boxes under the headings "Unterkunft" and "Sport & Freizeit"; the combos stand
// under "Entfernungen".
const std::vector<int> kAccommodation = {1055, 1054, 1056, 1057, 1058, 1008, 1049, 1060, 1043, 1050, 1033};
// An id added to either list needs a row in the attribute table, because addBoxes takes the label
// from that row. The lists also fix the order of the boxes, which fill two columns from left to
// right.
const std::vector<int> kLeisure = {1051, 1052, 1053};

// Searches the heading table by control id; an id without a row gives an empty heading.
wxString HeadingText(int id)
{
    for (const SDialogHeading& heading : ObjektAttributeHeadings())
        if (heading.controlId == id)
            return ToWx(LoadAppText(heading.textId));
    return {};
}

}  // namespace

void CObjektATT2::SetBits(DWORD word)
{
    m_word = word;
    // The map is empty until BuildControls has run. Before that the word is just kept, and the
    // ShowWord call in Create brings it to the screen.
    if (!m_boxes.empty())
        ShowWord();
}

void CObjektATT2::GetResult(DWORD& word, int& count) const
{
    word = m_word;
    count = CountObjektAttributes(m_word);
}

bool CObjektATT2::Create(wxWindow* parent)
{
    if (!CreatePopup(parent, "Objektattribute"))
        return false;
    BuildControls();
    ShowWord();
    PlaceAtAnchor();
    return true;
}

void CObjektATT2::BuildControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto addHeading = [&](int id) {
        auto* heading = new wxStaticText(this, id, HeadingText(id));
        heading->SetForegroundColour(ToWxColour(kTextColour));
        heading->SetFont(heading->GetFont().Bold());
        AddHeadingLine(heading);
        column->Add(heading, wxSizerFlags().Border(wxLEFT | wxTOP, 8));
    };
    auto addBoxes = [&](const std::vector<int>& ids) {
        auto* grid = new wxFlexGridSizer(2, 2, 16);
        for (int id : ids) {
            const SObjektAttribute* attribute = FindObjektAttributeByControl(id);
            auto* box = new wxCheckBox(this, id, ToWx(LoadAppText(attribute->labelId)));
            box->SetForegroundColour(ToWxColour(kTextColour));
            box->Bind(wxEVT_CHECKBOX, &CObjektATT2::OnCheckClicked, this);
            m_boxes[id] = box;
            grid->Add(box);
        }
        column->Add(grid, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    };
    addHeading(2117);
    addBoxes(kAccommodation);
    addHeading(2118);
    addBoxes(kLeisure);
    addHeading(2119);
    auto* distances = new wxFlexGridSizer(2, 4, 8);
    for (const SObjektDistanceCombo& combo : ObjektDistanceCombos()) {
        auto* label = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(combo.labelId)));
        label->SetForegroundColour(ToWxColour(kTextColour));
        auto* choice = new wxChoice(this, combo.controlId);
        for (int item = 0; item < kObjektDistanceItems; ++item)
            choice->Append(ToWx(ObjektDistanceItemText(item, GetAppLanguage())));
        choice->Bind(wxEVT_CHOICE, &CObjektATT2::OnComboChanged, this);
        m_combos[combo.controlId] = choice;
        distances->Add(label, wxSizerFlags().CenterVertical());
        distances->Add(choice);
    }
    column->Add(distances, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 8));

    column->Add(MakeButtonRow(IdClear, IdCancel, [this] { ClearInputs(); }), wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(column);
    NameControlsByTheirLabels(this);
}

void CObjektATT2::ShowWord()
{
    // Setting a value from code raises no wx event, so filling the controls does not run the click
    // handlers and m_word stays as it is. An attribute with bit 3 is tested with 1 << 3 = 8, so
    // the word 0x0A checks its box.
    for (const SObjektAttribute& attribute : ObjektAttributes()) {
        auto found = m_boxes.find(attribute.controlId);
        if (found != m_boxes.end())
            found->second->SetValue((m_word & (DWORD(1) << attribute.bit)) != 0);
    }
    for (const SObjektDistanceCombo& combo : ObjektDistanceCombos()) {
        auto found = m_combos.find(combo.controlId);
        if (found != m_combos.end())
            found->second->SetSelection(ObjektDistanceItem(m_word, combo));
    }
}

void CObjektATT2::OnCheckClicked(wxCommandEvent& event)
{
    const SObjektAttribute* attribute = FindObjektAttributeByControl(event.GetId());
    if (attribute == nullptr)
        return;
    const DWORD bit = DWORD(1) << attribute->bit;
    // Only the clicked attribute's bit changes: with bit 3, the word 0x05 becomes 0x0D when the
    // box is checked and 0x05 again when it is unchecked.
    m_word = event.IsChecked() ? (m_word | bit) : (m_word & ~bit);
}

void CObjektATT2::OnComboChanged(wxCommandEvent& event)
{
    if (const SObjektDistanceCombo* combo = FindObjektDistanceCombo(event.GetId()))
        m_word = WithObjektDistance(m_word, *combo, event.GetSelection());
}

void CObjektATT2::ClearInputs()
{
    // Nothing is posted here; the owner hears of the cleared word only through OK or Cancel.
    m_word = 0;
    ShowWord();
}

void CObjektATT2::OnOk()
{
    PostToOwner(UM_ATTRIBUTESCLOSED, 1);
}

void CObjektATT2::OnCancel()
{
    PostToOwner(UM_ATTRIBUTESCLOSED, 3);
    Hide();
}
