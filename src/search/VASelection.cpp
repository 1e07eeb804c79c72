/*
 * Builds the selections a search bar can make and reads typed operator codes into the include and
 * exclude sets. The factories set the travel type and options; two of them then call ParseCodes.
 * Reading goes code by code from the left and finishes by removing contradictory codes.
 */
#include "search/VASelection.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// The whole rest of the text must match, so "." has to cross line breaks (mod_s).
const boost::wregex& CodeExpression()
{
    static const boost::wregex expression(
        L"[^A-Z0-9\\-]*(-?)([A-Z0-9][A-Z0-9_:\\.]+).*", boost::regex::perl | boost::regex::mod_s);
    return expression;
}

}  // namespace

// A typed "-" code still lands in the exclude set, and then CVAModel::ResolveSelection no longer
// takes its exact path.
CVASelection CVASelection::ExactCodes(int travelType, const CString& typed)
{
    CVASelection selection;
    selection.nPort = travelType;
    selection.bExactCodes = true;
    selection.ParseCodes(typed);
    return selection;
}

CVASelection CVASelection::TypedCodes(int travelType, const CString& typed, bool keepX, bool listedIncluded)
{
    CVASelection selection;
    selection.nPort = travelType;
    selection.bKeepX = keepX;
    // Must be set before ParseCodes, which uses it to choose the set for each code.
    selection.bListedIncluded = listedIncluded;
    selection.ParseCodes(typed);
    return selection;
}

CVASelection CVASelection::OperatorSets(int travelType, bool set1, bool set2, bool set3)
{
    CVASelection selection;
    selection.nPort = travelType;
    selection.bUseSets = true;
    selection.bSet1 = set1;
    selection.bSet2 = set2;
    selection.bSet3 = set3;
    return selection;
}

CVASelection CVASelection::TravelType(int travelType)
{
    CVASelection selection;
    selection.nPort = travelType;
    return selection;
}

void CVASelection::ParseCodes(const CString& typed)
{
    includeCodes.clear();
    excludeCodes.clear();
    const std::wstring& text = typed.Std();
    auto position = text.begin();
    try {
        boost::wsmatch match;
        while (position != text.end() && boost::regex_match(position, text.end(), match, CodeExpression())) {
            // For "AB1,-CD" the first match gives AB1 without a minus and the second CD with one.
            // Normally AB1 is included and CD excluded; with bListedIncluded false they swap.
            const bool minus = match[1].length() > 0;
            const CString code(match[2].str());
            (minus == bListedIncluded ? excludeCodes : includeCodes).insert(code);
            // Continues right after the code, not after the match, which always reaches the end of
            // the text.
            position = match[2].second;
        }
    } catch (const std::runtime_error&) {
        // The engine gave up (too complex); the codes read so far stand.
    }
    // Gathered in a separate list first, since erasing while walking the sets would invalidate the
    // iterators in use.
    std::vector<CString> both;
    std::set_intersection(
        includeCodes.begin(), includeCodes.end(), excludeCodes.begin(), excludeCodes.end(), std::back_inserter(both));
    for (const CString& code : both) {
        includeCodes.erase(code);
        excludeCodes.erase(code);
    }
}
