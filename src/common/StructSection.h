#pragma once

// The eleven sections of the login-time reference data. The login request asks for each with
// its stored version, the inventory answer carries each as a version line and a data line, and
// the application keeps each in a cache file of the `init` folder. The row number is the
// section kind: it selects the answer's lines (2k, 2k + 1) and the handler.
//
// Versions live in the profile section "Initialisierung" under the row's key; a key with "%s"
// is kept per agency (upper-case agency name). "NULL" means no usable cache.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/CString.h"

struct STRUCT_SECTION
{
    int kind;
    const wchar_t* keyPattern;      // value name in "Initialisierung", may hold one "%s"
    const wchar_t* fileName;        // cache file in the init folder
    const wchar_t* queryParameter;  // name of the version in the login data request
};

namespace StructSections {

constexpr int VaXml = 0;
constexpr int Airports = 1;
constexpr int OneWayBlacklist = 2;
constexpr int HotelSuggestions = 3;
constexpr int HotelRecommendations = 4;
constexpr int FavouriteHotels = 5;
constexpr int VaColors = 6;
constexpr int ImageClips = 7;
constexpr int Toepfe = 8;
constexpr int Iris = 9;
constexpr int Bauesp = 10;
constexpr std::size_t Count = 11;

// The profile section of the stored versions.
inline constexpr const wchar_t* ProfileSection = L"Initialisierung";
// The stored version of a section without a usable cache.
inline constexpr const wchar_t* NoVersion = L"NULL";

const std::array<STRUCT_SECTION, Count>& Table();

// The profile key of a row: its pattern with the agency name put in.
CString FormatKey(const STRUCT_SECTION& section, const CString& agencyName);

// The longest version text the server sends (an MD5 in hexadecimal has 32 characters).
constexpr std::size_t LongestVersion = 64;

// Whether `version` has the form of a section version: 1 to 64 ASCII letters, digits, '-', '_'
// or '.'. Anything else in a version line (an error text, a page of HTML, bytes of a damaged
// answer) means the answer is no inventory answer.
bool IsWellFormedVersion(std::wstring_view version);

// Whether the server must send the section at every login: its stored version is set back to
// "NULL" each time its handler runs.
bool IsAlwaysSent(int kind);

}  // namespace StructSections
