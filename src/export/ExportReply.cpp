/*
 * Sorts a server answer into error, unreadable, record or empty, and lists the fields of a record
 * that lack a value. Read looks for an error line first, then checks that the answer is text, then
 * looks for any visible character. EmptyFields is a separate step: Read does not call it, so a
 * record with empty fields still comes back as Record.
 */
#include "export/ExportReply.h"

#include <climits>
#include <cwctype>
#include <string_view>

#include "common/RequestFailure.h"
#include "export/ExportType.h"

namespace {

constexpr std::wstring_view kErrorMark = L"ERROR #";

// "ERROR #<digits>:<white space><text>" at the start of `line`.
bool ReadErrorLine(std::wstring_view line, SExportReply& reply)
{
    if (line.substr(0, kErrorMark.size()) != kErrorMark)
        return false;
    std::size_t at = kErrorMark.size();
    long long number = 0;
    const std::size_t digitsStart = at;
    while (at < line.size() && line[at] >= L'0' && line[at] <= L'9') {
        // The number stops at INT_MAX, so a long run of digits neither overflows nor fails the
        // later cast; "99999999999" gives 2147483647.
        number = std::min<long long>(number * 10 + (line[at] - L'0'), INT_MAX);
        ++at;
    }
    // Requires a digit, the colon, one white space and at least one character after it. "ERROR #5:
    // x" passes, "ERROR #5: " and "ERROR #5:x" do not. The result is untouched until all of this
    // holds.
    if (at == digitsStart || at + 2 >= line.size() || line[at] != L':' || !std::iswspace(line[at + 1]))
        return false;
    const std::wstring_view text = line.substr(at + 2);
    if (text.empty())
        return false;
    reply.kind = SExportReply::EKind::Error;
    reply.errorNumber = static_cast<int>(number);
    reply.errorText = CString(std::wstring(text).c_str());
    return true;
}

bool IsFieldName(std::wstring_view name)
{
    if (name.empty())
        return false;
    for (wchar_t ch : name) {
        const bool plain = (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
            ch == L'_' || ch == L'-' || ch == L'.';
        if (!plain)
            return false;
    }
    return true;
}

// The fields of `text` split at `separator`, those with a plain name and no value appended to
// `empty`.
void CollectEmptyFields(std::wstring_view text, wchar_t separator, std::vector<CString>& empty)
{
    std::size_t start = 0;
    // The bound includes the end of the text, so an empty last field is visited too; the next
    // start then lies beyond it and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view field = text.substr(start, end - start);
        // Trimming drops the "\r" of a CRLF line and makes a value of blanks count as empty:
        // "x=1\ny= \r\n" yields "y".
        while (!field.empty() && std::iswspace(field.back()))
            field.remove_suffix(1);
        const std::size_t equals = field.find(L'=');
        // The first "=" must also be the last character, so "a=b=" has the value "b=" and is not
        // reported.
        if (equals != std::wstring_view::npos && equals + 1 == field.size() && IsFieldName(field.substr(0, equals)))
            empty.emplace_back(std::wstring(field.substr(0, equals)).c_str());
        start = end + 1;
    }
}

}  // namespace

std::vector<CString> CExportReply::EmptyFields(const CString& record)
{
    const std::wstring_view text(record.GetString(), static_cast<std::size_t>(record.GetLength()));
    std::vector<CString> empty;
    // A record of lines may hold "&" in its values; a record in query form is one line.
    CollectEmptyFields(text, text.find(L'\n') != std::wstring_view::npos ? L'\n' : L'&', empty);
    return empty;
}

SExportReply CExportReply::Read(const CString& reply)
{
    // The kind starts as Empty and stays so unless a later step finds something else.
    SExportReply result;
    const std::wstring_view text(reply.GetString(), static_cast<std::size_t>(reply.GetLength()));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        // The first error line wins, even after other lines or in an answer that would fail the
        // text check below.
        if (ReadErrorLine(line, result))
            return result;
        start = end + 1;
    }
    if (!IsTextAnswer(reply)) {
        result.kind = SExportReply::EKind::Unreadable;
        return result;
    }
    // One character that is not white space is enough for a record; its format is not examined
    // here.
    for (wchar_t ch : text) {
        if (!std::iswspace(ch)) {
            result.kind = SExportReply::EKind::Record;
            break;
        }
    }
    return result;
}

// Meant for a reply of kind Error; the other kinds carry number 0 and no text.
CString CExportReply::ErrorLogLine(int exportType, const SExportReply& reply)
{
    CString line;
    line.Format(L"Export to %s failed. (#%d, %s)", ExportTypeName(exportType), reply.errorNumber, reply.errorText);
    return line;
}
