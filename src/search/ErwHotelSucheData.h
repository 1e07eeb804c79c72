#pragma once

// The agent's choice in the extended hotel search by ratings. The main search bar keeps one so
// that the dialog opens with the last choice, and every search-form record carries a copy; the
// search sends `strFilter` as "&hbfilter=" when it is not empty.

#include <vector>

#include "platform/CString.h"

// One rating area of the dialog: its toggle button, its criterion check boxes (in bit order, at
// most 8) and the boxes that were checked at the last OK.
struct KRITERIENGRUPPE
{
    int nGruppenId = 0;
    bool bAktiv = false;
    std::vector<int> vecMerkmale;
    int nMaske = 0;

    friend bool operator==(const KRITERIENGRUPPE&, const KRITERIENGRUPPE&) = default;
};

class CErwHotelSucheData
{
public:
    int nBewertung = 0;                         // overall-rating slider, rating x 10 (0 to 60; 0 = no minimum)
    int nZielgruppe = 0;                        // 0 all, 1 family, 2 friends, 3 couple, 4 single
    int nEmpfehlung = 0;                        // 0 any, 1 at least 80 %, 2 at least 90 %, 3 100 %
    std::vector<KRITERIENGRUPPE> vecKriterien;  // empty until the dialog has returned once
    CString strFilter;

    void Reset();
    // Whether the search gets no rating filter; the bar colours its button by it.
    bool IsEmpty() const;
    // Whether nothing at all was chosen; the bar resets its record only when this is false.
    bool IsDefault() const;

    friend bool operator==(const CErwHotelSucheData&, const CErwHotelSucheData&) = default;
};
