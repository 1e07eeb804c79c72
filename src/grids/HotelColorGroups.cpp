/*
 * Keeps each hotel's group membership as nothing but a colour in a map owned by the caller, and
 * turns it into lists for a file or a server request. The add and remove methods change the map;
 * ListOf finds a group again by comparing colours, so the four group colours must differ from each
 * other. Both the map and the colour array are held by reference and must outlive the object.
 */
#include "grids/HotelColorGroups.h"

#include <string>

#include "common/AtomicFile.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

// The escaping works on bytes, so the text goes through UTF-8 and back.
CString FormValue(const CString& text)
{
    std::string escaped;
    UrlEncode(WideToUtf8(text.Std()), escaped);
    return CString(Utf8ToWide(escaped));
}

}  // namespace

CHotelColorGroups::CHotelColorGroups(ColorMap& colors, const COLORREF (&groupColors)[4])
    : m_colors(colors)
    , m_groupColors(groupColors)
{ }

COLORREF CHotelColorGroups::AddToGroup(UINT hotel, int group)
{
    // Any other group number changes nothing and just reports the present colour.
    if (group != Group1 && group != Group2)
        return ColorOf(hotel);
    const COLORREF own = m_groupColors[group];
    const auto found = m_colors.find(hotel);
    // A hotel already stored with a colour other than this group's ends in both: one in group 2
    // added to group 1 gets the shared colour, and one already in both stays there. Adding it to
    // its own group again changes nothing.
    const COLORREF colour = found != m_colors.end() && found->second != own ? m_groupColors[BothGroups] : own;
    m_colors[hotel] = colour;
    return colour;
}

COLORREF CHotelColorGroups::AddToBothGroups(UINT hotel)
{
    return m_colors[hotel] = m_groupColors[BothGroups];
}

COLORREF CHotelColorGroups::Remove(UINT hotel)
{
    m_colors.erase(hotel);
    return m_groupColors[NoGroup];
}

COLORREF CHotelColorGroups::ColorOf(UINT hotel) const
{
    const auto found = m_colors.find(hotel);
    return found != m_colors.end() ? found->second : m_groupColors[NoGroup];
}

CString CHotelColorGroups::ListOf(int group) const
{
    CString list;
    // Guards the array index below; an unknown group gives an empty list.
    if (group < NoGroup || group > BothGroups)
        return list;
    for (const auto& [hotel, colour] : m_colors) {
        if (colour == m_groupColors[group])
            list.AppendFormat(L"%u,", hotel);
    }
    return list;
}

CString CHotelColorGroups::FormatExport() const
{
    const CString both = ListOf(BothGroups);
    CString text;
    // With hotel 5 in both groups, 7 in group 1 and 9 in group 2, the lines are "hC1=5,7," and
    // "hC2=5,9,".
    text.Format(L"hC1=%s%s\nhC2=%s%s\n", both.GetString(), ListOf(Group1).GetString(), both.GetString(),
        ListOf(Group2).GetString());
    return text;
}

CString CHotelColorGroups::FormatSaveBody(const CString& sessionId, const CString& version) const
{
    const CString both = ListOf(BothGroups);
    return WithSessionId(CString(), sessionId) + L"&VERSION=" + FormValue(version) + L"&hC1=" +
        FormValue(both + ListOf(Group1)) + L"&hC2=" + FormValue(both + ListOf(Group2)) + L"&job=saveHotelColors";
}

EHotelColorSave CHotelColorGroups::CheckSaveAnswer(bool requestDone, const CString& answer)
{
    if (!requestDone)
        return EHotelColorSave::Unreachable;
    CString trimmed = answer;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return EHotelColorSave::NoAnswer;
    // Only the first five characters count, in either case, so "error 12" is a refusal too.
    if (trimmed.Left(5).CompareNoCase(L"ERROR") == 0)
        return EHotelColorSave::Refused;
    return EHotelColorSave::Saved;
}

bool CHotelColorGroups::WriteExportFile(const std::filesystem::path& file, const CString& text)
{
    int error = 0;
    CAtomicFile::Options options;
    options.keepBackup = false;
    return CAtomicFile::Write(file, WideToUtf8(text.Std()), options, error);
}

std::optional<CString> CHotelColorGroups::ReadImportFile(const std::filesystem::path& file)
{
    std::string bytes;
    int error = 0;
    if (!CAtomicFile::Read(file, bytes, error))
        return std::nullopt;
    const std::wstring wide = Utf8ToWide(bytes);
    CString text;
    std::size_t start = 0;
    // Each line gets its line feed back, even a last one that had none: "a\r\nb" becomes "a\nb\n".
    // An empty file gives an empty text, which differs from the nullopt of a failed read.
    while (start < wide.size()) {
        std::size_t end = wide.find(L'\n', start);
        if (end == std::wstring::npos)
            end = wide.size();
        std::wstring line = wide.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        text += CString(line);
        text += L"\n";
        start = end + 1;
    }
    return text;
}
