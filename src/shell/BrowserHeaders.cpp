/*
 * Works on header text as a list of lines. BuildHeaders normalises the caller's lines and appends
 * the program's agent, and SplitLines takes such text apart into pairs. WithoutForeignCredential
 * filters Authorization lines by the answer of MayReceiveCredential, leaving the other lines as
 * they were.
 */
#include "shell/BrowserHeaders.h"

#include "net/OwnHosts.h"
#include "net/ParsedUrl.h"

#include <cwchar>
#include <optional>

namespace {

std::vector<CString> LinesOf(const CString& text)
{
    // A final line feed yields one more, empty line: "a\nb\n" gives "a", "b" and "". An empty text
    // gives a single empty line.
    std::vector<CString> lines;
    int start = 0;
    for (;;) {
        const int end = text.Find(L'\n', start);
        if (end < 0) {
            lines.push_back(text.Mid(start));
            return lines;
        }
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
}

bool StartsWithNoCase(const CString& line, const wchar_t* prefix)
{
    // Only the line is upper-cased, so the prefix has to be passed in capitals. A line shorter
    // than the prefix simply compares unequal.
    CString upper = line.Left(static_cast<int>(wcslen(prefix)));
    upper.MakeUpper();
    return upper == prefix;
}

}  // namespace

CString CBrowserHeaders::BuildHeaders(const CString* text, const CString& agent)
{
    CString result;
    if (text != nullptr && !text->IsEmpty()) {
        for (CString line : LinesOf(*text)) {
            // Also removes the CR that splitting at the line feed leaves behind; otherwise it
            // would be doubled below.
            line.Trim();
            if (StartsWithNoCase(line, L"USER-AGENT:"))
                continue;
            result += line + L"\r\n";
        }
    }
    result += L"User-Agent: " + agent + L"\r\n";
    return result;
}

bool CBrowserHeaders::MayReceiveCredential(const CString& url, bool urlIsOwn)
{
    if (!urlIsOwn)
        return false;
    const std::optional<SParsedUrl> parsed = SParsedUrl::Parse(url.GetString());
    // A URL that cannot be parsed gets no credential.
    if (!parsed)
        return false;
    return parsed->scheme == L"https" || (parsed->scheme == L"http" && COwnHosts::IsLoopbackHost(parsed->host));
}

CString CBrowserHeaders::WithoutForeignCredential(const CString& text, const CString& url, bool urlIsOwn, bool& dropped)
{
    // Set before the early return, so the caller's flag is defined on both paths.
    dropped = false;
    if (text.IsEmpty() || MayReceiveCredential(url, urlIsOwn))
        return text;
    CString kept;
    bool first = true;
    for (const CString& line : LinesOf(text)) {
        // The trimmed copy serves the comparison only; the line itself is kept with its blanks and
        // CR.
        CString trimmed = line;
        trimmed.TrimLeft();
        if (StartsWithNoCase(trimmed, L"AUTHORIZATION:")) {
            dropped = true;
            continue;
        }
        // The separator goes before each kept line but the first, so dropping a line at either end
        // leaves no stray line feed.
        if (!first)
            kept += L"\n";
        kept += line;
        first = false;
    }
    return kept;
}

std::vector<std::pair<CString, CString>> CBrowserHeaders::SplitLines(const CString& builtHeaders)
{
    std::vector<std::pair<CString, CString>> headers;
    for (CString line : LinesOf(builtHeaders)) {
        line.Trim();
        const int colon = line.Find(L':');
        // Covers both a missing colon (-1) and a line that starts with one (0).
        if (colon <= 0)
            continue;
        CString name = line.Left(colon);
        CString value = line.Mid(colon + 1);
        name.Trim();
        value.Trim();
        if (!name.IsEmpty())
            headers.emplace_back(name, value);
    }
    return headers;
}

CString CBrowserHeaders::EngineAgent(const CString& agent)
{
    CString engine;
    int depth = 0;  // commas inside a comment are allowed
    for (int i = 0; i < agent.GetLength(); ++i) {
        const wchar_t c = agent[i];
        // "A/1, (x, y)" becomes "A/1 (x, y)". A closing bracket without an opening one is ignored,
        // so the depth cannot go below zero.
        if (c == L'(')
            ++depth;
        else if (c == L')' && depth > 0)
            --depth;
        if (c == L',' && depth == 0)
            continue;
        engine += c;
    }
    return engine;
}
