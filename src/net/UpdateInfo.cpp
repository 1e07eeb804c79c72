/*
 * Takes apart the "|"-separated text of an update order and reads folder moves, single files and
 * their checks out of it. The constructor splits the text once; the accessors pick fields by index
 * and split those further when called. A bad text raises no error: a field past the end reads as
 * empty, and a file item with missing parts is still returned, marked as not well-formed, so the
 * caller has to look at that flag.
 */
#include "net/UpdateInfo.h"

#include <cwctype>
#include <limits>

namespace {

// Empty parts are kept, so positions stay fixed: "1||x" gives "1", "" and "x". An empty text gives
// one empty part, which is why callers may read parts[0] without a size test.
std::vector<CString> Split(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    const std::wstring& raw = text.Std();
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = raw.find(separator, begin);
        parts.emplace_back(raw.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        if (end == std::wstring::npos)
            return parts;
        begin = end + 1;
    }
}

bool IsNull(const CString& field)
{
    return field == CString(L"NULL");
}

}  // namespace

std::optional<SFileCheck> SFileCheck::FromTexts(const CString& size, const CString& sha256)
{
    const std::wstring& digits = size.Std();
    // Nineteen digits are at most 9999999999999999999, which still fits 64 bits, so the sum below
    // cannot overflow.
    if (digits.empty() || digits.size() > 19)
        return std::nullopt;
    std::uint64_t bytes = 0;
    for (const wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9')
            return std::nullopt;
        bytes = bytes * 10 + static_cast<std::uint64_t>(ch - L'0');
    }
    const std::wstring& hex = sha256.Std();
    if (hex.size() != 64)
        return std::nullopt;
    SFileCheck check{bytes, {}};
    for (const wchar_t ch : hex) {
        // The bound of 0x7F makes the cast to char below lossless.
        if (!std::iswxdigit(static_cast<wint_t>(ch)) || ch > 0x7F)
            return std::nullopt;
        check.sha256 += static_cast<char>(std::towlower(static_cast<wint_t>(ch)));
    }
    return check;
}

CUpdateInfo::CUpdateInfo(const CString& updateInfo)
    : m_text(updateInfo)
    , m_fields(Split(updateInfo, L'|'))
{ }

CString CUpdateInfo::Field(std::size_t index) const
{
    return index < m_fields.size() ? m_fields[index] : CString();
}

bool CUpdateInfo::IsProgramOnly() const
{
    return m_text == CString(L"1|ND") || m_text == CString(L"1|");
}

std::vector<SFolderMove> CUpdateInfo::FolderMoves() const
{
    std::vector<SFolderMove> moves;
    const CString field = Field(3);
    if (field.IsEmpty() || IsNull(field))
        return moves;
    for (const CString& item : Split(field, L'\u00A7')) {
        const std::vector<CString> parts = Split(item, L'#');
        moves.push_back({parts[0], parts.size() > 1 ? parts[1] : CString()});
    }
    return moves;
}

std::vector<SSingleFile> CUpdateInfo::SingleFiles() const
{
    std::vector<SSingleFile> files;
    for (std::size_t index = 4; index < m_fields.size(); ++index) {
        if (IsNull(m_fields[index]))
            continue;
        const std::vector<CString> parts = Split(m_fields[index], L'#');
        SSingleFile file;
        file.number = static_cast<int>(index) + 1;
        file.address = parts[0];
        file.wellFormed = parts.size() >= 3 && !parts[0].IsEmpty() && !parts[2].IsEmpty();
        if (parts.size() >= 3) {
            file.folder = parts[1];
            file.name = parts[2];
        }
        // Four parts, a size without a checksum, leave the check empty and so mark the item as not
        // well-formed below.
        if (parts.size() >= 5)
            file.check = SFileCheck::FromTexts(parts[3], parts[4]);
        // A check that is announced but unreadable must not turn into no check at all.
        if (parts.size() > 3 && !file.check)
            file.wellFormed = false;
        files.push_back(std::move(file));
    }
    return files;
}
