#pragma once

// The rows of the offers grid in its grid model: a record of the offers answer becomes a row of
// cells (OfferCol::), a header-info answer refreshes the prices and availabilities of the rows
// shown, a vacancy result marks a row, and a row is read back as the offer record that goes to
// booking, with the alternatives of a multi-vacancy check. Headless: what it looks up of the
// session comes through IOfferRowLookups.

#include <cstdint>
#include <vector>

#include "grids/OffersAnswer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridModel;
class COfferRecord;
class IOfferRowLookups;
struct SMultiBooking;

// What a fill of the rows depends on besides the records.
struct SOffersFillSettings
{
    int travelType = TravelType::Package;
    CString market;              // "DE", "GB", "FR", ...
    bool headerFilters = false;  // the departure dates are collected for the date drop-down
};

class COffersRows
{
public:
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;  // RGB(255,224,224)
    static constexpr COLORREF kWhite = 0xFFFFFF;

    COffersRows(CGridModel& model, const IOfferRowLookups& lookups);

    // ---- a fill: BeginFill, FillRow for rows 1..n of a model of n rows, FinishFill.
    void BeginFill(const SOffersFillSettings& settings);
    // Writes row `row` from a record; true when its percent line was out of range (the caller
    // logs the first of a request).
    bool FillRow(int row, const SOfferLines& lines);
    // The destination drop-down (and, with departures collected, the date drop-down headed
    // `dateHeader`) of the header, then the rows' text colour and no selection.
    void FinishFill(
        int rows, const CString& noFilter, const CString& dateHeader, COLORREF headerFill, COLORREF rowText);

    // ---- changes of shown rows
    // A header-info answer's records update the price, the availability and the marking of the
    // rows of their booking ids.
    void RefreshRows(const SOffersAnswer& answer, int travelType);
    void ShowStatusLetters(int row, const CString& letters, const CString& tooltip);
    // A vacancy check found the offer free: green letters of every leg the travel type has.
    void ShowFreeAfterCheck(int row, int travelType);
    void ShowPrice(int row, int price);

    // ---- reading rows
    // The row's own part of an offer record (row in 1..rows).
    bool FillRecord(COfferRecord& record, int row, int travelType) const;
    // The offer of `row` and up to nine alternatives: other rows of the same date, duration,
    // airport, room and meal plan that are not booked out, then (with fewer than three) those of
    // the next day.
    SMultiBooking CollectAlternatives(int row) const;
    // The departure date shown in row 1 and its seconds; "" without rows.
    CString TopRowDate(std::int64_t& departure) const;

private:
    // The row of a booking id, 0 for none.
    int FindRow(const CString& bookingId) const;

    CGridModel& m_model;
    const IOfferRowLookups& m_lookups;
    SOffersFillSettings m_settings;
    // The offer-type letter of the record before: a record without booking id ("-1") keeps it.
    wchar_t m_lastOfferLetter = L'-';
    std::vector<std::int64_t> m_departures;  // one per shown date, ascending
    std::vector<CString> m_destinations;     // each once, in the order of the rows
    // A record field's terminated copy for the number readers of a fill; its room serves every row.
    std::wstring m_fieldNumberText;
};
