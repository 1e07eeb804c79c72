/*
 * A popup in which the agent picks an overall rating, a recommendation, a target group and single
 * criteria by area, and which turns them into one search filter. Create draws the pictures and
 * builds the controls, ApplySettings puts a stored choice into them, and OnOk reads them back,
 * builds m_filter and posts to the owner. m_groups, m_toggles and RatingAreas() share one index
 * per area, while the check boxes are found by control id in m_criteria. The rating images and the
 * lines around the target groups are painted on the window itself, so a changed slider needs a
 * Refresh.
 */
#include "search/ui/ErweiterteHotelSuche.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/ShellExecute.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/MainMenuPlan.h"
#include "application/SearchContext.h"
#include "net/UrlDirectory.h"
#include "platform/wx/WxConversions.h"
#include "search/HotelRatingFilter.h"
#include "shell/ui/ColourButton.h"

namespace {

// The position in the table is the radio's index, and that index is what ends up in nEmpfehlung; a
// new order would change the meaning of stored choices.
constexpr UINT kRecommendations[] = {
    IDS_RATING_RECOMMENDATION_ANY,
    IDS_RATING_RECOMMENDATION_80,
    IDS_RATING_RECOMMENDATION_90,
    IDS_RATING_RECOMMENDATION_100,
};
// The position is the target group's index. Entry 0 has no picture, so picture i belongs to group
// i + 1 throughout.
constexpr UINT kTargetGroups[] = {
    IDS_RATING_TARGET_GROUP_ALL,
    IDS_RATING_TARGET_GROUP_FAMILY,
    IDS_RATING_TARGET_GROUP_FRIENDS,
    IDS_RATING_TARGET_GROUP_COUPLE,
    IDS_RATING_TARGET_GROUP_SINGLE,
};

constexpr int kAreaColumns = 5;
constexpr int kRatingImageWidth = 22;
constexpr int kRatingImageHeight = 10;
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 28;

// The button can only flip its arrow, not set it, so it is flipped just when the direction
// differs. Setting the same state twice therefore changes nothing.
void SetArrowUp(CVRColorButton* button, bool up)
{
    // The arrow points down (1) while the area is off and up (-1) while it is on.
    if ((button->ArrowDirection() < 0) != up)
        button->FlipArrow();
}

// A person of the target-group pictures: head and body, `scale` 1 for an adult.
void DrawPerson(wxDC& dc, int x, int bottom, double scale)
{
    // Sizes are cut to whole pixels: scale 0.7 gives a head radius of 2 and a body 8 high and 5
    // wide. With bottom at 26 the body starts at 18 and the head's centre lies at 16.
    const int head = int(4 * scale);
    const int body = int(12 * scale);
    dc.DrawCircle(x, bottom - body - head, head);
    dc.DrawRoundedRectangle(x - int(4 * scale), bottom - body, int(8 * scale), body, 2);
}

}  // namespace

// The order matters: BuildControls hands the plain pictures to the bitmaps, the slider label must
// exist before it is written, and the window is placed once its size is known.
bool CErweiterteHotelSuche::Create(wxWindow* parent)
{
    if (!CreatePopup(parent, "Hotelbewertung"))
        return false;
    m_groups = MakeRatingAreaGroups();
    BuildRatingImages();
    BuildPictures();
    BuildControls();
    UpdateSliderLabel();
    PlaceAtAnchor();
    // The keyboard starts at the slider.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        // Delayed until the show event has been dealt with, so that the focus is set on a window
        // already shown.
        if (event.IsShown())
            CallAfter([this] { m_slider->SetFocus(); });
    });
    return true;
}

void CErweiterteHotelSuche::BuildRatingImages()
{
    // The rating pictures are drawn here: a bar filled in tenths, empty (0) to full (10).
    for (int index = 0; index <= 10; ++index) {
        wxBitmap image(kRatingImageWidth, kRatingImageHeight, 24);
        wxMemoryDC dc(image);
        dc.SetBackground(wxBrush(ToWxColour(Background)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(120, 120, 120)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(1, 1, kRatingImageWidth - 2, kRatingImageHeight - 2, 3);
        // The frame takes 2 pixels on either side, which leaves 18 to fill: index 5 gives 9
        // pixels, index 1 gives 1, and index 10 all 18.
        const int filled = (kRatingImageWidth - 4) * index / 10;
        if (filled > 0) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ToWxColour(AreaOn)));
            dc.DrawRectangle(2, 2, filled, kRatingImageHeight - 4);
        }
        // A bitmap must be released from the memory DC before it is used elsewhere.
        dc.SelectObject(wxNullBitmap);
        m_ratingImages[index] = image;
    }
}

void CErweiterteHotelSuche::BuildPictures()
{
    // The target-group pictures are drawn here: family, friends, couple, single, plain and chosen.
    struct SPeople
    {
        std::vector<std::pair<int, double>> people;  // x and scale
    };
    // The x values are centres in a picture 40 pixels wide; the 0.7 figure is the child of the
    // family. The order is that of target groups 1 to 4.
    const SPeople groups[] = {
        {{{10, 1.0}, {20, 0.7}, {30, 1.0}}},
        {{{10, 1.0}, {20, 1.0}, {30, 1.0}}},
        {{{14, 1.0}, {26, 1.0}}},
        {{{20, 1.0}}},
    };
    for (int picture = 0; picture < 4; ++picture) {
        // Each picture is drawn twice, the chosen one with white figures on the colour of an
        // active area.
        for (bool chosen : {false, true}) {
            wxBitmap image(kPictureWidth, kPictureHeight, 24);
            wxMemoryDC dc(image);
            dc.SetBackground(wxBrush(chosen ? ToWxColour(AreaOn) : wxColour(200, 204, 224)));
            dc.Clear();
            dc.SetPen(wxPen(wxColour(0, 0, 153)));
            dc.SetBrush(wxBrush(chosen ? *wxWHITE : wxColour(0, 0, 153)));
            for (const auto& [x, scale] : groups[picture].people)
                DrawPerson(dc, x, kPictureHeight - 2, scale);
            dc.SelectObject(wxNullBitmap);
            (chosen ? m_pictureChosen : m_picturePlain)[picture] = image;
        }
    }
}

void CErweiterteHotelSuche::BuildControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto heading = [&](int id, UINT textId) {
        auto* label = new wxStaticText(this, id, ToWx(LoadAppText(textId)));
        label->SetFont(label->GetFont().Bold());
        return label;
    };

    // Overall rating and recommendation.
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* rating = new wxBoxSizer(wxVERTICAL);
    m_sliderLabel = new wxStaticText(this, IdSliderLabel, wxString());
    m_sliderLabel->SetFont(m_sliderLabel->GetFont().Bold());
    rating->Add(m_sliderLabel);
    // Leaves 22 pixels above the slider for the rating images. PaintExtras draws them from 20 to
    // 10 pixels above it.
    rating->AddSpacer(kRatingImageHeight + 12);
    // The slider counts tenths of a point, 0 to 60 for 0.0 to 6.0. Its width follows the 21-pixel
    // step of the six images above it, plus 24 for the ends.
    m_slider = new wxSlider(this, IdSlider, 0, 0, 60, wxDefaultPosition, wxSize(6 * 21 + 24, -1));
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        UpdateSliderLabel();
        Refresh();
    });
    rating->Add(m_slider);
    auto* hint = new wxStaticText(this, IdScaleHint, ToWx(LoadAppText(IDS_RATING_SCALE_HINT)));
    wxFont small = hint->GetFont();
    small.SetPixelSize(wxSize(0, 9));
    small.SetStyle(wxFONTSTYLE_ITALIC);
    hint->SetFont(small);
    hint->SetForegroundColour(wxColour(32, 32, 32));
    rating->Add(hint);
    top->Add(rating, wxSizerFlags().Border(wxALL, 8));

    auto* recommendation = new wxBoxSizer(wxVERTICAL);
    recommendation->Add(heading(IdRecommendationHeading, IDS_RATING_RECOMMENDATION_HEADING));
    for (int i = 0; i < 4; ++i) {
        // wxRB_GROUP on the first radio starts a new group. The target groups do the same below;
        // otherwise both sets would exclude each other.
        m_recommendation[i] = new wxRadioButton(this, IdRecommendationFirst + i, ToWx(LoadAppText(kRecommendations[i])),
            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        recommendation->Add(m_recommendation[i], wxSizerFlags().Border(wxTOP, 2));
    }
    top->Add(recommendation, wxSizerFlags().Border(wxALL, 8));
    top->AddStretchSpacer();
    // The blank bitmap holds the place until the drawn question mark replaces it.
    auto* help = new wxStaticBitmap(this, IdHelp, wxBitmap(20, 20, 24));
    {
        wxBitmap image(20, 20, 24);
        wxMemoryDC dc(image);
        dc.SetBackground(wxBrush(ToWxColour(Background)));
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(0, 0, 153)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawCircle(10, 10, 9);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(GetFont().Bold());
        const wxSize mark = dc.GetTextExtent("?");
        // Half the text's size is taken off the centre at 10, so a mark 8 pixels wide starts at x
        // 6.
        dc.DrawText("?", 10 - mark.x / 2, 10 - mark.y / 2);
        dc.SelectObject(wxNullBitmap);
        help->SetBitmap(image);
    }
    help->SetCursor(wxCursor(wxCURSOR_HAND));
    help->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OpenHelp(); });
    top->Add(help, wxSizerFlags().Border(wxALL, 8));
    column->Add(top, wxSizerFlags().Expand());

    // Target group: radios with the pictures under the four groups.
    column->Add(heading(IdTargetGroupHeading, IDS_RATING_TARGET_GROUP_HEADING), wxSizerFlags().Border(wxLEFT, 8));
    auto* groups = new wxFlexGridSizer(5, 2, 12);
    for (int i = 0; i < 5; ++i) {
        m_targetGroup[i] = new wxRadioButton(this, IdTargetGroupFirst + i, ToWx(LoadAppText(kTargetGroups[i])),
            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_targetGroup[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { ShowPictures(i); });
        groups->Add(m_targetGroup[i]);
    }
    // Five radios fill the first row. The spacer takes the cell under the first one, so each
    // picture lands under its own group.
    groups->AddSpacer(1);
    for (int i = 0; i < 4; ++i) {
        m_pictures[i] = new wxStaticBitmap(this, IdPictureFirst + i, m_picturePlain[i]);
        m_pictures[i]->Bind(wxEVT_LEFT_UP, [this, i](wxMouseEvent&) { ChooseTargetGroup(i + 1); });
        groups->Add(m_pictures[i]);
    }
    column->Add(groups, wxSizerFlags().Border(wxALL, 8));

    // The rating areas.
    auto* areas = new wxFlexGridSizer(kAreaColumns, 4, 8);
    // The cells must be built in index order, because BuildAreaCell appends its toggle to
    // m_toggles and SetAreaOn looks it up by area index.
    for (std::size_t i = 0; i < RatingAreas().size(); ++i)
        areas->Add(BuildAreaCell(int(i)), wxSizerFlags().Expand());
    column->Add(areas, wxSizerFlags().Border(wxALL, 8));

    column->Add(MakeButtonRow(IdClear, IdCancel, [this] { ClearInputs(); }), wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(column);
}

// Builds one area's toggle button with its criteria below. The boxes start hidden, and a sizer
// gives hidden windows no room, so a closed area is only as high as its button.
wxWindow* CErweiterteHotelSuche::BuildAreaCell(int areaIndex)
{
    const SRatingArea& area = RatingAreas()[areaIndex];
    auto* cell = new wxPanel(this, wxID_ANY);
    cell->SetBackgroundColour(ToWxColour(Background));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* toggle =
        new CVRColorButton(cell, area.toggleId, ToWx(LoadAppText(area.labelId)), wxDefaultPosition, wxSize(120, 22));
    toggle->SetDropDownArrow(true);
    toggle->SetBorderColor(RGB(0, 0, 0));
    toggle->SetShadowColor(RGB(240, 240, 240));
    toggle->SetGradientColor(AreaOff);
    toggle->Bind(wxEVT_BUTTON, [this, areaIndex](wxCommandEvent&) { OnAreaToggle(areaIndex); });
    m_toggles.push_back(toggle);
    sizer->Add(toggle, wxSizerFlags().Expand());
    for (const SRatingCriterion& criterion : area.Criteria()) {
        auto* box = new wxCheckBox(cell, criterion.controlId, ToWx(LoadAppText(criterion.labelId)));
        box->Hide();
        m_criteria[criterion.controlId] = box;
        sizer->Add(box, wxSizerFlags().Border(wxLEFT | wxTOP, 2));
    }
    cell->SetSizer(sizer);
    return cell;
}

// Switching an area off also unchecks its boxes, so hidden criteria add nothing to the mask OnOk
// builds. The layout is left to the caller, which can switch several areas and then call
// FitToAreas once.
void CErweiterteHotelSuche::SetAreaOn(int areaIndex, bool on)
{
    m_groups[areaIndex].bAktiv = on;
    CVRColorButton* toggle = m_toggles[areaIndex];
    SetArrowUp(toggle, on);
    toggle->SetGradientColor(on ? AreaOn : AreaOff);
    toggle->Refresh();
    for (const SRatingCriterion& criterion : RatingAreas()[areaIndex].Criteria()) {
        wxCheckBox* box = m_criteria[criterion.controlId];
        if (!on)
            box->SetValue(false);
        box->Show(on);
    }
}

void CErweiterteHotelSuche::OnAreaToggle(int areaIndex)
{
    SetAreaOn(areaIndex, !m_groups[areaIndex].bAktiv);
    FitToAreas();
}

void CErweiterteHotelSuche::FitToAreas()
{
    // The criteria of the areas that are on open below their buttons; the window grows or
    // shrinks with them and stays under its button.
    Layout();
    Fit();
    PlaceAtAnchor();
    Refresh();
}

// SetValue on a radio sends no event, so the pictures are updated here as well.
void CErweiterteHotelSuche::ChooseTargetGroup(int index)
{
    m_targetGroup[index]->SetValue(true);
    ShowPictures(index);
}

// Group 3 highlights picture 2. Group 0 matches no picture, so all four turn plain.
void CErweiterteHotelSuche::ShowPictures(int targetGroup)
{
    for (int i = 0; i < 4; ++i)
        m_pictures[i]->SetBitmap(targetGroup == i + 1 ? m_pictureChosen[i] : m_picturePlain[i]);
}

// Does nothing before Create has built the controls. Values out of range are brought back: a
// rating of 75 becomes 60, and an unknown recommendation or group, such as the -1 for no target
// group, becomes 0. Areas that the data does not contain keep their present state.
void CErweiterteHotelSuche::ApplySettings(const CErwHotelSucheData& data)
{
    if (m_slider == nullptr)
        return;
    m_slider->SetValue(std::clamp(data.nBewertung, 0, 60));
    m_recommendation[data.nEmpfehlung >= 0 && data.nEmpfehlung < 4 ? data.nEmpfehlung : 0]->SetValue(true);
    const int group = data.nZielgruppe >= 0 && data.nZielgruppe < 5 ? data.nZielgruppe : 0;
    m_targetGroup[group]->SetValue(true);
    ShowPictures(group);
    // The stored areas, found by their toggle buttons.
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        for (const KRITERIENGRUPPE& stored : data.vecKriterien) {
            if (stored.nGruppenId != m_groups[i].nGruppenId)
                continue;
            // Comes before the boxes are set, since switching an area off clears them.
            SetAreaOn(int(i), stored.bAktiv);
            const auto criteria = RatingAreas()[i].Criteria();
            // Bit n stands for the area's criterion n: a mask of 5 checks criteria 0 and 2. In an
            // area stored as off the boxes stay unchecked whatever its mask says.
            for (std::size_t bit = 0; bit < criteria.size(); ++bit)
                m_criteria[criteria[bit].controlId]->SetValue(stored.bAktiv && (stored.nMaske & (1 << bit)) != 0);
            m_groups[i].nMaske = stored.nMaske;
        }
    }
    UpdateSliderLabel();
    FitToAreas();
}

int CErweiterteHotelSuche::GetRatingPos() const
{
    return m_slider != nullptr ? m_slider->GetValue() : 0;
}

// Gives -1 when no radio is checked or the controls do not exist yet, whereas
// GetRecommendationIndex gives 0 then.
int CErweiterteHotelSuche::GetTargetGroupIndex() const
{
    for (int i = 0; i < 5; ++i)
        if (m_targetGroup[i] != nullptr && m_targetGroup[i]->GetValue())
            return i;
    return -1;
}

int CErweiterteHotelSuche::GetRecommendationIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (m_recommendation[i] != nullptr && m_recommendation[i]->GetValue())
            return i;
    return 0;
}

// The filter is emptied even when the controls were never built. The masks in m_groups are left
// alone, as OnOk works them out afresh from the boxes.
void CErweiterteHotelSuche::ClearInputs()
{
    m_filter.Empty();
    if (m_slider == nullptr)
        return;
    m_targetGroup[0]->SetValue(true);
    ShowPictures(0);
    m_slider->SetValue(0);
    UpdateSliderLabel();
    m_recommendation[0]->SetValue(true);
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        SetAreaOn(int(i), false);
    FitToAreas();
}

void CErweiterteHotelSuche::UpdateSliderLabel()
{
    CString text;
    // Position 45 appears as 4.5. The temporary text behind GetString lives until Format has
    // returned.
    text.Format(L"%s (%0.1f)", LoadAppText(IDS_RATING_SLIDER_LABEL).GetString(), GetRatingPos() / 10.0);
    m_sliderLabel->SetLabel(ToWx(text));
}

// Builds the help address from the directory entry for the agent's country and language; without
// an entry nothing opens. The entry must not carry a query of its own, because ?VERSION= starts
// one here. Values that may contain special characters are encoded first.
void CErweiterteHotelSuche::OpenHelp()
{
    const SAgentSession& agent = m_context.Agent();
    CString url;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGES_FORWARD, url, agent.m_session.GetCountry(), m_context.Program().m_strLanguage);
    if (url.IsEmpty())
        return;
    url += L"?VERSION=" + EncodeQueryValue(m_context.Program().m_strVersion);
    AppendSessionId(url, agent.SessionId());
    url += L"&agent=" + EncodeQueryValue(agent.m_strAgencyName) + L"&target=hotelsuche&AppType=VR";
    // The application's own window is preferred; without a shell the system opens the address.
    if (IApplicationShell* shell = m_context.Shell())
        shell->OpenUrl(url);
    else
        ShellExecuteAndLog(nullptr, L"open", url, CString(), CString(), 1);
}

void CErweiterteHotelSuche::PaintExtras(wxDC& dc)
{
    // The target-group row between two black lines.
    if (m_pictures[0] != nullptr) {
        // GetBottom is the last row inside the picture, hence the + 1. A picture at y 100 and 28
        // high gets its lines at 98 and 130.
        const wxRect picture = m_pictures[0]->GetRect();
        const int width = GetClientSize().x;
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(0, picture.y - 2, width, picture.y - 2);
        dc.DrawLine(0, picture.GetBottom() + 1 + 2, width, picture.GetBottom() + 1 + 2);
    }
    // Six rating images over the slider: whole points full, the tenths of the next one partly.
    if (m_slider != nullptr) {
        const wxRect slider = m_slider->GetRect();
        const int position = GetRatingPos();
        for (int k = 1; k <= 6; ++k) {
            // Position 37 gives the indexes 10, 10, 10, 7, 0 and 0. The images are 22 wide but 21
            // apart, so neighbouring borders fall on each other.
            const int index = std::clamp(position - 10 * (k - 1), 0, 10);
            dc.DrawBitmap(m_ratingImages[index], slider.x + 8 + 21 * (k - 1), slider.y - 10 - kRatingImageHeight);
        }
    }
}

// Without an owner there is nobody to take the filter, so it ends like a cancel. Otherwise the
// controls keep their state for the next opening.
void CErweiterteHotelSuche::OnOk()
{
    if (GetOwner() == nullptr) {
        OnCancel();
        return;
    }
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        // Built from the boxes as they stand now: criteria 0 and 2 checked give 1 | 4 = 5, and an
        // area that is off gives 0.
        int mask = 0;
        const auto criteria = RatingAreas()[i].Criteria();
        for (std::size_t bit = 0; bit < criteria.size(); ++bit)
            if (m_criteria[criteria[bit].controlId]->GetValue())
                mask |= 1 << bit;
        m_groups[i].nMaske = mask;
    }
    CErwHotelSucheData choice;
    choice.nBewertung = GetRatingPos();
    choice.nZielgruppe = GetTargetGroupIndex();
    choice.nEmpfehlung = GetRecommendationIndex();
    choice.vecKriterien = m_groups;
    // The filter is complete before the owner is notified, so the owner finds the new one when the
    // message arrives.
    m_filter = BuildHotelRatingFilter(choice);
    PostToOwner(UM_HOTELSEARCHOK, 0);
    Hide();
}

// Cancelling does not go back to the earlier choice: it resets the inputs and empties the filter,
// and does so before the owner hears of it.
void CErweiterteHotelSuche::OnCancel()
{
    ClearInputs();
    PostToOwner(UM_HOTELSEARCHCLOSED, 0);
    Hide();
}
