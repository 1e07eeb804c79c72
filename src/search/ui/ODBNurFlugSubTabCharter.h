#pragma once

// The charter tab of the flight-only bar: flight packages of the tour operators, searched like
// package holidays (kind 0 the regions with offers, kinds 1 and 2 the offers of one region).
// Template 354, or 375 on wide screens (with the duration-to field). Its destination field
// offers matching airports in the shared drop-down while the agent types.

#include "search/ui/ODBNurFlugSubTabBase.h"

class CODBNurFlugSubTabCharter : public CODBNurFlugSubTabBase
{
public:
    // Timer of the destination look-up: a burst of keystrokes leads to one look-up.
    static constexpr UINT_PTR kDestinationTimer = 4;
    static constexpr UINT kDestinationDelayMs = 50;
    // The travel-type code the tab writes into a form record.
    static constexpr int kTravelCode = 652;

    CODBNurFlugSubTabCharter(wxWindow* parent, bool wide, ISearchContext& context, IFlightSubTabHost& host);

    void InitControls() override;
    void GetParams(CString& out, int kind) override;
    void LoadTexts() override;
    void ClearForm() override;
    void SetDlgData(const ODDLGDATA& data) override;
    void GetDlgData(ODDLGDATA& data) override;
    void DoRequestSearchEngine(int kind, const CString& parentKey) override;
    void ApplySearchRequest(const CString& record) override;

    // The destination text last looked up or completed from the drop-down.
    const CString& GetLastDestination() const { return m_lastDestination; }

protected:
    int FieldAfterReturnDate() const override;
    void RewriteDurationFields(int from, int to) override;
    void OnFieldChanged(int id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    SFlightTabValues ReadValues() const;
    void OnDestinationChange();
    void OnDestinationTimer();
    void OnDropDownNotify(WPARAM wParam, LPARAM lParam);
    void ForgetDropDown();

    CString m_lastDestination;
};
