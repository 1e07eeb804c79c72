#pragma once

// The tour operators a search asks for: its travel type, optionally the agency's operator sets,
// optionally the codes the agent typed (to include, or with a leading "-" to exclude; a code
// may also name a search-code set). CVAModel::ResolveSelection turns it into operators and
// CVAModel::BuildQuery into the operator part of the search parameters.
//
// The search bars make one in one of four forms (the factories below). Typed codes are read by
// ParseCodes: each code is a capital letter or digit followed by at least one capital, digit,
// "_", ":" or "."; anything but capitals, digits and "-" between codes is skipped; a token that
// breaks that pattern (one character, lower-case letters inside, a "-" before no code) ends the
// reading. A code both included and excluded is dropped from both.

#include <set>
#include <vector>

#include "platform/CString.h"

class CVASelection
{
public:
    bool bUseSets = false;
    bool bKeepX = true;
    bool bListedIncluded = true;  // false: plain codes exclude, "-" codes include
    bool bExactCodes = false;
    std::set<CString> includeCodes;
    std::set<CString> excludeCodes;
    int nPort = 0;
    bool bSet1 = false;
    bool bSet2 = false;
    bool bSet3 = false;

    // Known typed codes are taken exactly, whatever the travel type offers.
    static CVASelection ExactCodes(int travelType, const CString& typed);
    static CVASelection TypedCodes(int travelType, const CString& typed, bool keepX, bool listedIncluded);
    static CVASelection OperatorSets(int travelType, bool set1, bool set2, bool set3);
    static CVASelection TravelType(int travelType);

    void ParseCodes(const CString& typed);

    std::vector<CString> GetIncludeCodes() const { return {includeCodes.begin(), includeCodes.end()}; }
    std::vector<CString> GetExcludeCodes() const { return {excludeCodes.begin(), excludeCodes.end()}; }
};
