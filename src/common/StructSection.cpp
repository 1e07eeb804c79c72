/*
 * Holds the fixed table of data sections and the small rules that go with it: building a section's
 * key, checking a version text and naming the kinds that are always sent.
 */
#include "common/StructSection.h"

namespace StructSections {

const std::array<STRUCT_SECTION, Count>& Table()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::array<STRUCT_SECTION, Count> table{{
        {VaXml, L"Struct_VA", L"va.init", L"strVA_MD5U"},
        {Airports, L"Struct_DLC", L"dlc.init", L"strDLC_MD5U"},
        {OneWayBlacklist, L"Struct_OWBlack", L"owblack.init", L"strOWBLack_MD5U"},
        {HotelSuggestions, L"Struct_HV_%s", L"hv.init", L"strHV_MD5U"},
        {HotelRecommendations, L"Struct_HEMPF_%s", L"hempf.init", L"strHEMPF_MD5U"},
        {FavouriteHotels, L"Struct_FAVHOTEL_%s", L"favhotel.init", L"strFavHotel_MD5U"},
        {VaColors, L"Struct_VACOLOR_%s", L"vacolor.init", L"strVAColor_MD5U"},
        {ImageClips, L"Struct_GIC", L"GIC.init", L"strGIATAImageClip_MD5U"},
        {Toepfe, L"Struct_Toepfe", L"Toepfe.init", L"strDataTyp_MD5U"},
        {Iris, L"Struct_IRIS", L"IRIS.init", L"strIRIS_MD5U"},
        {Bauesp, L"Struct_BAUESP", L"BAUUESP.init", L"strBASP_MD5U"},
    }};
    return table;
}

CString FormatKey(const STRUCT_SECTION& section, const CString& agencyName)
{
    CString key;
    // A pattern without %s ignores the name: for agency "abc", "Struct_HV_%s" becomes
    // "Struct_HV_abc", while "Struct_VA" stays as it is.
    key.Format(section.keyPattern, agencyName);
    return key;
}

bool IsWellFormedVersion(std::wstring_view version)
{
    if (version.empty() || version.size() > LongestVersion)
        return false;
    for (const wchar_t ch : version) {
        // Explicit ranges admit ASCII only, whatever the locale: "1.2-b" has permitted characters,
        // "1 2" and "ä" do not.
        const bool letterOrDigit =
            (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
        if (!letterOrDigit && ch != L'-' && ch != L'_' && ch != L'.')
            return false;
    }
    return true;
}

bool IsAlwaysSent(int kind)
{
    return kind == VaXml || kind == Iris || kind == Bauesp;
}

}  // namespace StructSections
