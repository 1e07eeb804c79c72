#pragma once

// The one-way tab of the flight-only bar: single flight legs, the outbound leg into the outbound
// flight grid (kind 3) and, with two legs, the return leg into the return flight grid (kind 4).
// Template 355. It keeps the legs the agent picked in the grids and shows them on the "ow_info"
// page of the outbound grid's view.

#include <optional>

#include "search/OneWayFlight.h"
#include "search/ui/ODBNurFlugSubTabBase.h"

class CODBNurFlugSubTabOneway : public CODBNurFlugSubTabBase
{
public:
    CODBNurFlugSubTabOneway(wxWindow* parent, ISearchContext& context, IFlightSubTabHost& host);

    void GetParams(CString& out, int kind) override;
    void LoadTexts() override;
    void ClearForm() override;
    void SetDlgData(const ODDLGDATA& data) override;
    void GetDlgData(ODDLGDATA& data) override;
    void DoRequestSearchEngine(int kind, const CString& parentKey) override;
    void SearchReturnLeg() override;

    // A flight picked in grid 3 (outbound) or 4 (return); `showInfo` shows the chosen legs.
    void SetFlight(int kind, const COneWayFlight& flight, bool showInfo);
    const COneWayFlight& GetChosenLegs() const { return m_legs; }
    // The "ow_info" page of the chosen legs (what SetFlight shows); empty without an address.
    CString InfoPageUrl() const;

    // Two legs (2096) or one (2097).
    void OnRoundTrip();
    void OnOneWay();
    bool IsRoundTrip() const;

    // The message a refused one-way parameter string shows: nullopt when the string may be
    // sent, 0 when it is refused without a message.
    static std::optional<UINT> RefusalMessage(const CString& params);

protected:
    int FieldAfterReturnDate() const override;
    void OnFieldChanged(int id) override;

private:
    SFlightTabValues ReadValues() const;
    void MirrorAndAdvance(int id);

    COneWayFlight m_legs;
};
