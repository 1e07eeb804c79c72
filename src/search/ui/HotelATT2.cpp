/*
 * Shows a hotel attribute mask as check boxes and keeps it in step with the clicks. m_mask is the
 * state that counts: SetMask, a click or clearing changes it, m_count is derived from it, and
 * ShowMask copies it to the boxes. Clicks act on the mask at once, so Cancel does not bring back
 * the earlier one; the owner tells the outcomes apart by the posted wParam.
 */
#include "search/ui/HotelATT2.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

namespace {

constexpr COLORREF kTextColour = RGB(0, 0, 153);

// The check boxes under each heading, in their order on the window.
struct SSection
{
    int headingId;
    std::vector<int> boxes;
};

// Each box id must have an entry in the hotel attribute table, since BuildControls takes label,
// tooltip and text from the entry it finds.
const std::vector<SSection>& Sections()
{
    static const std::vector<SSection> sections = {
        {2117, {1008, 1033, 1043, 1060, 1049, 1078, 1010}},
        {2118,
            {1050, 1051, 1077, 2174, 1052, 2177, 1053, 1054, 1061, 1055, 1056, 1057, 1058, 1059, 2176, 2059, 2178, 1076,
                1063}},
        {2119, {1062, 2060, 2061, 2170, 2171, 2172, 2173, 2175}},
        {2120, {1064, 1066, 1074, 1075, 1073}},
        {2121, {1065, 1067, 1068, 1069, 1070, 1071, 1072, 2180, 2181, 2182}},
    };
    return sections;
}

// An id without a table entry gives an empty heading.
wxString HeadingText(int id)
{
    for (const SDialogHeading& heading : HotelAttributeHeadings())
        if (heading.controlId == id)
            return ToWx(LoadAppText(heading.textId));
    return {};
}

}  // namespace

void CHotelATT2::SetMask(const HotelAttributeMask& mask)
{
    m_mask = mask;
    m_count = CountHotelAttributes(mask);
    // The count text exists only once the controls are built. Before that the mask is just stored,
    // and Create shows it.
    if (m_countText != nullptr)
        ShowMask();
}

void CHotelATT2::GetMask(HotelAttributeMask& mask, int& count) const
{
    mask = m_mask;
    count = m_count;
}

bool CHotelATT2::Create(wxWindow* parent)
{
    if (!CreatePopup(parent, "Hotelattribute"))
        return false;
    // The order matters: ShowMask needs the boxes, and the popup is placed only after the sizer
    // has fitted its size.
    BuildControls();
    ShowMask();
    PlaceAtAnchor();
    return true;
}

void CHotelATT2::BuildControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const SSection& section : Sections()) {
        auto* heading = new wxStaticText(this, section.headingId, HeadingText(section.headingId));
        heading->SetForegroundColour(ToWxColour(kTextColour));
        heading->SetFont(heading->GetFont().Bold());
        AddHeadingLine(heading);
        column->Add(heading, wxSizerFlags().Border(wxLEFT | wxTOP, 8));
        // Three columns with gaps of 2 down and 16 across; seven boxes take three rows.
        auto* grid = new wxFlexGridSizer(3, 2, 16);
        for (int id : section.boxes) {
            const SHotelAttribute* attribute = FindHotelAttributeByControl(id);
            auto* box = new wxCheckBox(this, id, ToWx(LoadAppText(attribute->labelId)));
            box->SetForegroundColour(ToWxColour(kTextColour));
            box->SetToolTip(ToWx(LoadAppText(attribute->tooltipId)));
            box->Bind(wxEVT_CHECKBOX, &CHotelATT2::OnAttributeClicked, this);
            // The window owns the box; the map only finds it again by id.
            m_boxes[id] = box;
            grid->Add(box);
        }
        column->Add(grid, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    }
    m_countText = new wxStaticText(this, IdCount, wxString());
    m_countText->SetForegroundColour(ToWxColour(kTextColour));
    column->Add(m_countText, wxSizerFlags().Border(wxLEFT | wxTOP, 8));

    column->Add(MakeButtonRow(IdClear, IdCancel, [this] { ClearInputs(); }), wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(column);
}

void CHotelATT2::ShowMask()
{
    // SetValue sends no check box event, so OnAttributeClicked does not run and the mask stays
    // unchanged during the loop. Attributes without a box are skipped.
    for (const SHotelAttribute& attribute : HotelAttributes()) {
        auto found = m_boxes.find(attribute.controlId);
        if (found != m_boxes.end())
            found->second->SetValue(TestAttributeBit(m_mask, attribute.bit));
    }
    ShowCount();
}

void CHotelATT2::ShowCount()
{
    if (m_countText == nullptr)
        return;
    CString text;
    // Only exactly 1 takes the singular text; 0 uses the plural.
    text.Format(LoadAppText(m_count == 1 ? IDS_ATTRIBUTE_SELECTED : IDS_ATTRIBUTES_SELECTED), m_count);
    m_countText->SetLabel(ToWx(text));
}

void CHotelATT2::OnAttributeClicked(wxCommandEvent& event)
{
    const SHotelAttribute* attribute = FindHotelAttributeByControl(event.GetId());
    if (attribute == nullptr)
        return;
    SetAttributeBit(m_mask, attribute->bit, event.IsChecked());
    // Counted anew from the mask rather than stepped by one, so it cannot drift from what SetMask
    // would give.
    m_count = CountHotelAttributes(m_mask);
    ShowCount();
}

// Empties the whole mask, and the owner hears of it only through OK.
void CHotelATT2::ClearInputs()
{
    m_mask = {};
    m_count = 0;
    ShowMask();
}

void CHotelATT2::OnOk()
{
    PostToOwner(UM_ATTRIBUTESCLOSED, 0);
}

void CHotelATT2::OnCancel()
{
    PostToOwner(UM_ATTRIBUTESCLOSED, 3);
    Hide();
}
