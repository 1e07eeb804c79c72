#include "common/ProtocolUrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::wstring_view kMask = L"***";
// In the process's own argument memory a secret is overwritten byte for byte: the texts there
// cannot change their length.
constexpr char kInPlaceMask = '*';
constexpr std::wstring_view kLoginKey = L"tolog=";
// The field of a web start that holds Base64 of "user:password".
constexpr std::size_t kCredentialField = 2;

struct SField
{
    std::size_t begin;
    std::size_t end;
};

std::wstring LowerAscii(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& ch : lower) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return lower;
}

// Length of the field separator at `pos`: 1 for "|", 3 for "%7C" (either case), else 0.
std::size_t SeparatorLength(const std::wstring& lower, std::size_t pos)
{
    if (lower[pos] == L'|')
        return 1;
    return lower.compare(pos, 3, L"%7c") == 0 ? 3 : 0;
}

std::vector<SField> SplitFields(const std::wstring& lower)
{
    std::vector<SField> fields;
    std::size_t begin = 0;
    for (std::size_t pos = 0; pos < lower.size();) {
        const std::size_t separator = SeparatorLength(lower, pos);
        if (separator == 0) {
            ++pos;
            continue;
        }
        fields.push_back({begin, pos});
        pos += separator;
        begin = pos;
    }
    fields.push_back({begin, lower.size()});
    return fields;
}

// Every "tolog=" value inside the field, up to the next "&" or the field's end.
void FindLoginValues(const std::wstring& lower, const SField& field, std::vector<SField>& secrets)
{
    std::size_t pos = lower.find(kLoginKey, field.begin);
    while (pos != std::wstring::npos && pos < field.end) {
        const std::size_t valueBegin = pos + kLoginKey.size();
        std::size_t valueEnd = lower.find(L'&', valueBegin);
        if (valueEnd == std::wstring::npos || valueEnd > field.end)
            valueEnd = field.end;
        if (valueEnd > valueBegin)
            secrets.push_back({valueBegin, valueEnd});
        pos = lower.find(kLoginKey, valueEnd);
    }
}

// Overlapping ranges (a "tolog=" inside the credential field) become one.
std::vector<SField> Merged(std::vector<SField> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const SField& a, const SField& b) { return a.begin < b.begin; });
    std::vector<SField> merged;
    for (const SField& range : ranges) {
        if (!merged.empty() && range.begin <= merged.back().end)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

// The places of the secrets in `text`, in order and without overlaps. Every mark the search
// looks for is ASCII, so the places are as good in a text whose units are the bytes of UTF-8.
std::vector<SField> SecretRanges(std::wstring_view text)
{
    const std::wstring lower = LowerAscii(text);
    const std::vector<SField> fields = SplitFields(lower);

    std::vector<SField> secrets;
    const SField& kind = fields.front();
    const bool webStart = lower.find(L"webstart", kind.begin) < kind.end;
    if (webStart && fields.size() > kCredentialField) {
        const SField& credentials = fields[kCredentialField];
        if (credentials.end > credentials.begin)
            secrets.push_back(credentials);
    }
    for (const SField& field : fields)
        FindLoginValues(lower, field, secrets);

    return Merged(std::move(secrets));
}

}  // namespace

bool CProtocolUrl::IsProtocolUrl(const CString& commandLine)
{
    return commandLine.Std().starts_with(Scheme);
}

bool CProtocolUrl::IsWebStart(const CString& url)
{
    return url.Find(L"://webstart") >= 0;
}

bool CProtocolUrl::IsRentalCarMask(const CString& url)
{
    return url.Find(L":mwxml=") >= 0;
}

bool CProtocolUrl::CarriesLogin(const CString& url)
{
    if (!IsProtocolUrl(url))
        return url.Find(L"tolog=") >= 0;
    return url.Find(L"tolog=", static_cast<int>(std::wstring_view(Scheme).size())) >= 0;
}

UINT CProtocolUrl::SecondInstanceMessage(const CString& url)
{
    return IsRentalCarMask(url) ? WM_WEBMW : WM_VRWEBSTART;
}

UINT CProtocolUrl::IdlePassMessage(const CString& url)
{
    if (IsWebStart(url))
        return WM_VRWEBSTART;
    return IsRentalCarMask(url) ? WM_WEBMW : WM_WEBSTART;
}

CString CProtocolUrl::MaskedForLog(const CString& url)
{
    std::wstring text = url.Std();
    // Replaced from the back, so that the positions in front stay valid.
    const std::vector<SField> secrets = SecretRanges(text);
    for (auto secret = secrets.rbegin(); secret != secrets.rend(); ++secret)
        text.replace(secret->begin, secret->end - secret->begin, kMask);
    return CString(std::move(text));
}

void CProtocolUrl::MaskSecretsInPlace(std::span<char> utf8Url)
{
    // One unit per byte, not decoded: the places found are byte offsets.
    std::wstring units(utf8Url.size(), L'\0');
    std::transform(utf8Url.begin(), utf8Url.end(), units.begin(),
        [](char byte) { return static_cast<wchar_t>(static_cast<unsigned char>(byte)); });
    for (const SField& secret : SecretRanges(units))
        std::fill(utf8Url.begin() + secret.begin, utf8Url.begin() + secret.end, kInPlaceMask);
}

void CProtocolUrl::MaskSecretsOfArguments(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i] != nullptr; ++i)
        MaskSecretsInPlace(std::span<char>(argv[i], std::strlen(argv[i])));
}
