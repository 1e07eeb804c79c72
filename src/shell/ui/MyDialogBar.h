#pragma once

// The transfer bar along the lower edge of an offer frame: the close button, the export target
// (a combo box of the agent's targets for the offer's tour operator), the transfer button, the
// IRIS.plus button of the own-booking-mask configuration, and the trip-page option with the "i"
// button of its manual. The frame reads the chosen export type and the trip-page check when the
// agent transfers; what the bar shows follows CPopupBarRules.
//
// Its buttons send their command ids to the frame: 2 close, 1030 transfer, 2243 IRIS.plus.

#include <wx/panel.h>

#include <functional>
#include <vector>

#include "export/ExportTargetTable.h"
#include "export/PopupBarRules.h"
#include "platform/CString.h"

class CVRColorButton;
class IShellContext;
class wxButton;
class wxCheckBox;
class wxChoice;

class CMyDialogBar : public wxPanel
{
public:
    static constexpr int kCloseId = 2;
    static constexpr int kTransferId = 1030;
    static constexpr int kIrisPlusId = 2243;
    static constexpr int kTripPageId = 2340;
    static constexpr int kTripPageInfoId = 2374;
    static constexpr int kExportComboId = 10;
    static constexpr int kKindNoTransfer = 1;
    static constexpr int kKindOffer = 3;

    // `kind` is the frame's: 1 has no transfer button, 3 the export choice of CPopupBarRules.
    CMyDialogBar(wxWindow* parent, IShellContext& context, int kind, const SPopupBarSwitches& switches);
    // Who hears the buttons' command ids (the frame).
    void SetCommandHandler(std::function<void(int id)> handler) { m_onCommand = std::move(handler); }

    // The targets of the operator (without the ServiceCenter) and its IRIS.plus and mid-office
    // additions.
    void FillExportTargets(const CString& tourOperator);
    void FillIrisTargets(const CString& tourOperator);
    // A scheduled flight goes only to the flight booking form.
    BOOL SetScheduledFlightChoice();
    // The export type to send (-1: no target chosen).
    int GetExportType() const;
    // The export types in the combo box's order (tests, the frame's log).
    const std::vector<int>& GetExportTypes() const { return m_exportTypes; }

    void SetTourOperator(const CString& tourOperator) { m_tourOperator = tourOperator; }
    void SetTravelType(int travelType) { m_travelType = travelType; }
    // Trip-page option: shown when the account has the trip page and `allowed`; enabled for an
    // operator in the trip-page lists; the package default follows the account's preselection.
    void ShowPaginarControls(bool allowed);
    void EnablePaginarCheck(BOOL enable);
    BOOL GetPaginarCheck() const;
    // The tool tip of the check box: why there is no trip page for this offer, or none.
    void UpdatePaginarToolTip(bool inTripPageLists);
    void ShowTransferButton(bool show);
    void EnableTransferButton(bool enable);

    CVRColorButton* GetTransferButton() const { return m_transfer; }
    CVRColorButton* GetIrisPlusButton() const { return m_irisPlus; }
    wxChoice* GetExportCombo() const { return m_exportCombo; }
    wxCheckBox* GetPaginarCheckBox() const { return m_paginar; }

private:
    void ArrangeControls();
    void SendCommand(int id);
    void PressOnEnter(wxWindow& button, int id);
    // Fills the combo box; an operator without a choice hides it with the transfer button.
    void ApplyChoice(const SExportTargetChoice& choice);
    // The bar's kind and market let the transfer button show at all.
    bool TransferAllowed() const;

    IShellContext& m_context;
    CPopupBarRules m_rules;
    int m_kind = 0;
    CString m_tourOperator;
    int m_travelType = 0;
    bool m_paginarAllowed = false;
    bool m_choiceShown = true;  // the combo box and the transfer button show the export choice
    CVRColorButton* m_transfer = nullptr;
    bool m_transferHadFocus = false;  // when it was disabled; it gets the keyboard back
    CVRColorButton* m_irisPlus = nullptr;
    wxButton* m_close = nullptr;
    wxCheckBox* m_paginar = nullptr;
    wxButton* m_paginarInfo = nullptr;
    wxChoice* m_exportCombo = nullptr;
    std::vector<int> m_exportTypes;
    std::function<void(int id)> m_onCommand;
};
