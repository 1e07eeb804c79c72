#pragma once

// The search bars as the main frame uses them: the travel-type radio buttons as wx ids, the
// form record in and out, and the calls the frame makes. A placeholder until the search bars
// are built: no search is run.

#include <wx/panel.h>

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ODDLGDATA.h"

class COfferDlgBarBase : public wxPanel
{
public:
    COfferDlgBarBase(wxWindow* parent, int templateId);

    // The frame hears of a click on a travel-type radio button with the new port.
    void SetPortChangedHandler(std::function<void(int port)> handler) { m_onPortChanged = std::move(handler); }
    // BM_CLICK on one of the bar's radio buttons.
    void ClickRadio(int id);

    void ClosePopups(int mode);
    void ClosePopupOutside(POINT screenPoint);
    void GetSearchData(ODDLGDATA& data) const;
    void ApplySearchData(const ODDLGDATA& data, int mode);
    void InitSearchData(ODDLGDATA& data) const;
    void GetDlgData(ODDLGDATA& data) const;
    void SetDlgData(const ODDLGDATA& data, int port);
    void LayoutControls();
    void UpdateTravelTypeLabels(int kind);
    void ShowTravelType(int index, int mode);
    int GetShowAll() const { return m_showAll; }
    void SetShowAll(int mode) { m_showAll = mode; }
    CString GetParams(int kind, int trigger = 0, const CString& extra = {}) const;
    CString GetSearchContextJson(const CString& params, int trigger);
    void ResetSelection();
    void SetPriceLabel(const CString& label);
    const CString& GetPriceLabel() const { return m_priceLabel; }
    void ApplyUserDefaults();
    int GetPort() const { return m_port; }
    void SetPort(int port);
    CString GetPortText() const;
    void SetPortText(const CString& text);
    bool UsesFlightGrids() const;
    void OpenCarRental();
    // The frame hands a booking request to the bar's terminal mask (the bar's booking hand-over
    // message); the placeholder keeps the last one.
    void LoadBookingIntoMask(const CString& request) { m_bookingRequest = request; }
    const CString& GetBookingRequest() const { return m_bookingRequest; }
    void SetDestinationText(const CString& record, int option);
    const CString& GetDestinationText() const { return m_destination; }
    void SetLayoutValue(int value) { m_layoutValue = value; }
    int GetLayoutValue() const { return m_layoutValue; }
    int GetTemplateId() const { return m_templateId; }
    // 4 for the flight-only bar.
    virtual int GetBarKind() const { return 0; }
    virtual bool IsOneWayTab() const { return false; }

protected:
    void AddRadio(int id, int port, UINT labelId);

private:
    int m_templateId;
    int m_port = 654;
    CString m_portText = L"654";
    int m_showAll = 0;
    int m_layoutValue = 1519;
    CString m_priceLabel;
    CString m_destination;
    CString m_bookingRequest;
    ODDLGDATA m_form;
    std::function<void(int)> m_onPortChanged;
    int m_nextRadioX = 8;
};
