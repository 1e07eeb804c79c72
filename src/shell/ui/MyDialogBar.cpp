#include "shell/ui/MyDialogBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <algorithm>

#include "application/ShellContext.h"
#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "platform/wx/AccessibleLabels.h"
#include "shell/ShellStringIds.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/PaginarManual.h"

namespace {

constexpr int kMargin = 4;
constexpr int kComboWidth = 200;
constexpr int kBarHeight = 64;

void PaintGreen(CVRColorButton& button)
{
    button.SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), RGB(255, 255, 255),
        RGB(183, 255, 183), 5, false, false);
}

CString CaptionText(CPopupBarRules::ECaption caption)
{
    switch (caption) {
    case CPopupBarRules::ECaption::TamselMask:
        return LoadAppText(IDS_POPUP_BAR_TAMSEL_MASK);
    case CPopupBarRules::ECaption::BookingMask:
        return LoadAppText(IDS_POPUP_BAR_BOOKING_MASK);
    case CPopupBarRules::ECaption::Transfer:
        break;
    }
    return LoadAppText(IDS_COMPARISON_TRANSFER);
}

}  // namespace

CMyDialogBar::CMyDialogBar(wxWindow* parent, IShellContext& context, int kind, const SPopupBarSwitches& switches)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, kBarHeight), wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_context(context)
    , m_rules(switches)
    , m_kind(kind)
{
    SetName(wxS("CMyDialogBar"));
    SetBackgroundColour(*wxWHITE);
    m_paginarInfo = new wxButton(this, kTripPageInfoId, wxS("i"), wxDefaultPosition, wxSize(24, 24), wxBU_EXACTFIT);
    m_paginarInfo->SetToolTip(ToWx(CPaginarManual::ToolTip()));
    NameControlItself(m_paginarInfo, [] { return ToWx(CPaginarManual::ToolTip()); });
    m_paginarInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CPaginarManual::Open(m_context, nullptr); });
    m_paginar = new wxCheckBox(this, kTripPageId, ToWx(LoadAppText(IDS_COMPARISON_TRIP_PAGE)));
    m_paginar->SetFont(m_paginar->GetFont().Bold());
    m_paginar->Disable();

    const bool offerKind = kind == kKindOffer;
    const CPopupBarRules::ELayout layout = m_rules.Layout();
    if (offerKind && layout == CPopupBarRules::ELayout::ExportCombo) {
        m_exportCombo = new wxChoice(this, kExportComboId, wxDefaultPosition, wxSize(kComboWidth, -1));
        m_exportCombo->SetName(wxS("ExportTargets"));
        // No label stands by the list of where the transfer goes; its value names a target.
        NameControlItself(m_exportCombo, [] { return ToWx(LoadAppText(IDS_CUSTOMER_DATA_CHOICE)); });
    }
    if (offerKind && layout == CPopupBarRules::ELayout::OwnMaskAndIris) {
        m_irisPlus = new CVRColorButton(this, kIrisPlusId, wxS("IRIS.plus"), wxDefaultPosition, wxSize(90, 26));
        PaintGreen(*m_irisPlus);
        m_irisPlus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCommand(kIrisPlusId); });
        PressOnEnter(*m_irisPlus, kIrisPlusId);
        m_irisPlus->Hide();
    }
    const CString caption =
        offerKind ? CaptionText(m_rules.TransferCaption()) : LoadAppText(IDS_POPUP_BAR_BOOKING_MASK);
    m_transfer = new CVRColorButton(this, kTransferId, ToWx(caption), wxDefaultPosition,
        wxSize(layout == CPopupBarRules::ELayout::NoChoice && offerKind ? 230 : 130, 26));
    if (offerKind)
        PaintGreen(*m_transfer);
    m_transfer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCommand(kTransferId); });
    PressOnEnter(*m_transfer, kTransferId);
    if (kind == kKindNoTransfer || (offerKind && m_rules.TransferHidden()))
        m_transfer->Hide();
    // Made last, so that Tab leads from the trip-page check box to the export target and on to
    // the transfer button.
    m_close = new wxButton(this, kCloseId, ToWx(LoadAppText(IDS_COMPARISON_CLOSE)));
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCommand(kCloseId); });
    // Trip-page controls appear when the offer allows them (ShowPaginarControls).
    m_paginar->Hide();
    m_paginarInfo->Hide();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ArrangeControls();
        event.Skip();
    });
}

// Enter on a focused button of the bar presses it, as on a push button of a dialog.
void CMyDialogBar::PressOnEnter(wxWindow& button, int id)
{
    button.Bind(wxEVT_KEY_DOWN, [this, &button, id](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && button.IsEnabled()) {
            SendCommand(id);
            return;
        }
        event.Skip();
    });
}

void CMyDialogBar::SendCommand(int id)
{
    if (m_onCommand)
        m_onCommand(id);
}

// Two rows with 4-pixel margins: below the close button on the left, the transfer button on the
// right with the export combo box before it; above, the trip-page check box over the combo box
// and its "i" button just before it.
void CMyDialogBar::ArrangeControls()
{
    const wxSize client = GetClientSize();
    const wxSize closeSize = m_close->GetBestSize();
    const int lowerTop = client.y - kMargin - std::max(closeSize.y, m_transfer->GetSize().y);
    m_close->SetSize(kMargin, lowerTop, closeSize.x, closeSize.y);
    const wxSize transferSize = m_transfer->GetSize();
    const int transferLeft = client.x - kMargin - transferSize.x;
    m_transfer->SetSize(transferLeft, lowerTop, transferSize.x, transferSize.y);
    int comboLeft = transferLeft - kMargin - kComboWidth;
    if (m_exportCombo != nullptr)
        m_exportCombo->SetSize(comboLeft, lowerTop, kComboWidth, m_exportCombo->GetBestSize().y);
    if (m_irisPlus != nullptr && m_irisPlus->IsShown()) {
        const wxSize irisSize = m_irisPlus->GetSize();
        m_irisPlus->SetSize(transferLeft - kMargin - irisSize.x, lowerTop, irisSize.x, irisSize.y);
        comboLeft = transferLeft - kMargin - irisSize.x;
    }
    // The check box is bold: its best size may still be its regular font's until GTK's next
    // frame, so the text's need in the bold font counts too.
    const wxSize bestCheck = m_paginar->GetBestSize();
    const wxSize checkNeed = TextNeedOf(m_paginar);
    const wxSize checkSize(std::max(bestCheck.x, checkNeed.x), std::max(bestCheck.y, checkNeed.y));
    const int checkLeft = comboLeft + 16;
    m_paginar->SetSize(checkLeft, lowerTop - kMargin - checkSize.y, checkSize.x, checkSize.y);
    // GTK draws a button no lower than its theme's least height and cuts what the window lacks.
    const wxSize infoSize(
        m_paginarInfo->GetSize().x, std::max(m_paginarInfo->GetSize().y, m_paginarInfo->GetBestSize().y));
    m_paginarInfo->SetSize(checkLeft - kMargin - infoSize.x, lowerTop - 5 - infoSize.y, infoSize.x, infoSize.y);
}

bool CMyDialogBar::TransferAllowed() const
{
    return m_kind != kKindNoTransfer && !(m_kind == kKindOffer && m_rules.TransferHidden());
}

void CMyDialogBar::ApplyChoice(const SExportTargetChoice& choice)
{
    // An operator without an export choice (the agency's list of them) has neither the combo box
    // nor the transfer button that goes with it.
    m_choiceShown = choice.shown;
    m_exportCombo->Show(choice.shown);
    m_transfer->Show(choice.shown && TransferAllowed());
    m_exportCombo->Clear();
    m_exportTypes.clear();
    for (const SExportTargetEntry& entry : choice.entries) {
        m_exportCombo->Append(ToWx(entry.caption));
        m_exportTypes.push_back(entry.exportType);
    }
    if (choice.selected >= 0 && choice.selected < static_cast<int>(m_exportTypes.size()))
        m_exportCombo->SetSelection(choice.selected);
    else if (!m_exportTypes.empty())
        m_exportCombo->SetSelection(0);
    ArrangeControls();
}

void CMyDialogBar::FillExportTargets(const CString& tourOperator)
{
    m_tourOperator = tourOperator;
    if (m_rules.ExportChoiceOff()) {
        if (!m_rules.TransferHidden())
            m_transfer->Show();
        return;
    }
    if (m_exportCombo == nullptr)
        return;
    ApplyChoice(CExportTargetTable::FillExportTargetCombo(m_context.ExportRights(), tourOperator, false));
}

void CMyDialogBar::FillIrisTargets(const CString& tourOperator)
{
    // The own booking mask's IRIS.plus button stays hidden: the transfer goes to the booking mask.
    if (m_irisPlus != nullptr && m_rules.OwnBookingMaskConfiguration()) {
        m_irisPlus->Hide();
        ArrangeControls();
    }
    if (m_rules.ExportChoiceOff() || m_exportCombo == nullptr)
        return;
    SExportTargetChoice choice;
    for (std::size_t i = 0; i < m_exportTypes.size(); ++i)
        choice.entries.push_back({m_exportTypes[i], FromWx(m_exportCombo->GetString(static_cast<unsigned>(i)))});
    choice.selected = m_exportCombo->GetSelection();
    choice.shown = m_choiceShown;
    if (CExportTargetTable::FillExportTargetList(m_context.ExportRights(), tourOperator, choice))
        ApplyChoice(choice);
}

BOOL CMyDialogBar::SetScheduledFlightChoice()
{
    if (m_exportCombo == nullptr)
        return FALSE;
    SExportTargetChoice choice;
    choice.entries.push_back({25, LoadAppText(IDS_VAKANZ_MENU_FLIGHT_FORM)});
    choice.selected = 0;
    choice.shown = m_choiceShown;
    ApplyChoice(choice);
    return TRUE;
}

int CMyDialogBar::GetExportType() const
{
    int selected = CPopupBarRules::kNoSelection;
    if (m_exportCombo != nullptr) {
        const int index = m_exportCombo->GetSelection();
        if (index >= 0 && index < static_cast<int>(m_exportTypes.size()))
            selected = m_exportTypes[static_cast<std::size_t>(index)];
    }
    return m_rules.ExportType(selected);
}

void CMyDialogBar::ShowPaginarControls(bool allowed)
{
    m_paginarAllowed = allowed;
    const bool shown = m_rules.TripPageShown(allowed);
    m_paginar->Show(shown);
    m_paginarInfo->Show(shown);
    if (const int check = m_rules.TripPageCheckFor(m_travelType); allowed && check >= 0)
        m_paginar->SetValue(check != 0);
    ArrangeControls();
}

void CMyDialogBar::EnablePaginarCheck(BOOL enable)
{
    m_paginar->Enable(enable != FALSE);
    if (const int check = m_rules.TripPageCheckFor(m_travelType); check >= 0)
        m_paginar->SetValue(check != 0);
}

BOOL CMyDialogBar::GetPaginarCheck() const
{
    return m_rules.TripPageShown(true) && m_paginar->GetValue() ? TRUE : FALSE;
}

void CMyDialogBar::UpdatePaginarToolTip(bool inTripPageLists)
{
    if (inTripPageLists)
        m_paginar->UnsetToolTip();
    else
        m_paginar->SetToolTip(ToWx(LoadAppText(IDS_POPUP_BAR_NO_TRIP_PAGE).Left(80)));
}

void CMyDialogBar::ShowTransferButton(bool show)
{
    if (m_rules.AppliesShowRequest())
        m_transfer->Show(m_rules.ShowState(show));
}

void CMyDialogBar::EnableTransferButton(bool enable)
{
    // A button disabled while it has the keyboard leaves its window without one: after a refused
    // or failed transfer Tab, Enter and Escape would reach nothing. It takes the keyboard back
    // unless the agent has put it elsewhere meanwhile.
    if (!enable && wxWindow::FindFocus() == m_transfer)
        m_transferHadFocus = true;
    m_transfer->Enable(enable);
    if (!enable || !m_transferHadFocus)
        return;
    m_transferHadFocus = false;
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || focus == wxGetTopLevelParent(this))
        m_transfer->SetFocus();
}
