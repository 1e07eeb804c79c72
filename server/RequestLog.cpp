/*
 * Builds one text line for an HTTP request and its response, with the values of secret-looking
 * parameters masked, and hands it to a sink. Write formats through the static FormatLine, which
 * touches no shared state, and then calls the sink under the mutex. FormatLine sends the query and
 * the body of a form post through MaskParameters, where IsSecretName decides on the decoded,
 * lower-case name. Long form values are cut after the masking.
 */
#include "server/RequestLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <sstream>

namespace {

constexpr std::string_view kMask = "***";
// Form values such as offer lists run to kilobytes; the start is enough to
// recognise the request.
constexpr size_t kMaxFormValueLength = 64;

// Whole names that are secrets on their own; "bst" and "sid" carry session ids.
const std::array<std::string_view, 8> kSecretNames{
    "key", "sid", "bst", "pass", "pwd", "auth", "authorization", "credentials"};
// Parts that make any name a secret: "Passwort", "user_password", "VRSessionId".
const std::array<std::string_view, 9> kSecretParts{
    "password", "passwort", "passwd", "secret", "token", "sessionid", "session_id", "apikey", "api_key"};

// Gives -1 for a character that is no hex digit, which DecodeName uses to spot a broken escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string DecodeName(std::string_view encoded)
{
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        // A percent sign without two hex digits behind it stays as it is. "%5B" gives 5 * 16 + 11
        // = 91, the character '['.
        if (encoded[i] == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 &&
            HexValue(encoded[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
            i += 2;
        } else {
            decoded += encoded[i] == '+' ? ' ' : encoded[i];
        }
    }
    return decoded;
}

// "SIDvalue[3]" and "SIDvalue%5B3%5D" are the same field; the index says nothing.
std::string NormalisedName(std::string_view encodedName)
{
    // Decoding has to come before the cut, since the bracket may itself be escaped. Without a
    // bracket find returns npos and substr keeps the whole name.
    std::string name = DecodeName(encodedName);
    name = name.substr(0, name.find('['));
    std::transform(
        name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsFormPost(const httplib::Request& request)
{
    // A prefix test, so a type followed by "; charset=UTF-8" counts too; a missing header reads as
    // empty and fails.
    return request.method == "POST" &&
        request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

std::string ShortenedValues(const std::string& maskedParameters)
{
    std::string result;
    std::istringstream parts(maskedParameters);
    std::string part;
    while (std::getline(parts, part, '&')) {
        if (!result.empty())
            result += '&';
        const size_t valueStart = part.find('=');
        // The limit counts the value without its name: 64 characters stay whole, 65 become the
        // first 64 plus "...".
        if (valueStart != std::string::npos && part.size() - valueStart - 1 > kMaxFormValueLength) {
            part = part.substr(0, valueStart + 1 + kMaxFormValueLength) + "...";
        }
        result += part;
    }
    return result;
}

size_t AnswerBytes(const httplib::Response& response)
{
    // A response streamed from a content provider has an empty body, so its declared length is
    // reported instead.
    return response.body.empty() ? response.content_length_ : response.body.size();
}

std::string UtcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // strftime knows no fractions of a second, so the milliseconds are worked out here and padded
    // to three digits: 7 becomes ".007Z".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, static_cast<int>(millis));
    return withMillis;
}

}  // namespace

CRequestLog::CRequestLog(Sink sink)
    : m_sink(std::move(sink))
{ }

void CRequestLog::Write(const httplib::Request& request, const httplib::Response& response,
    std::chrono::microseconds duration, const std::string& note)
{
    if (!m_sink)
        return;
    const std::string line = FormatLine(request, response, duration, note);
    // Formatting is done before locking, so requests wait for each other only while the sink runs.
    // A sink that called Write on the same log would block on this mutex.
    std::lock_guard lock(m_mutex);
    m_sink(line);
}

std::string CRequestLog::FormatLine(const httplib::Request& request, const httplib::Response& response,
    std::chrono::microseconds duration, const std::string& note)
{
    std::ostringstream line;
    line << UtcNow() << ' ' << request.method << ' ' << request.path;
    // The query is taken from target, where it is still percent-encoded, as MaskParameters
    // expects.
    const size_t queryStart = request.target.find('?');
    if (queryStart != std::string::npos) {
        line << '?' << MaskParameters(std::string_view(request.target).substr(queryStart + 1));
    }
    if (IsFormPost(request))
        line << " form{" << ShortenedValues(MaskParameters(request.body)) << '}';
    line << " -> " << response.status << ' ' << AnswerBytes(response) << " bytes "
         << std::chrono::duration_cast<std::chrono::milliseconds>(duration).count() << " ms";
    // Which browser asked, and whether it sent a credential (never its value).
    if (request.has_header("User-Agent"))
        line << " agent{" << request.get_header_value("User-Agent") << '}';
    if (request.has_header("Authorization"))
        line << " authorization{" << kMask << '}';
    if (!note.empty())
        line << ' ' << note;
    return line.str();
}

std::string CRequestLog::MaskParameters(std::string_view encodedParameters)
{
    std::string masked;
    size_t start = 0;
    // The <= keeps a trailing '&': for "a=1&" the second round starts at 4, the size, and appends
    // the separator with an empty pair. After the last pair start is size + 1, which ends the
    // loop.
    while (start <= encodedParameters.size()) {
        size_t end = encodedParameters.find('&', start);
        if (end == std::string_view::npos)
            end = encodedParameters.size();
        const std::string_view pair = encodedParameters.substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        if (start > 0)
            masked += '&';
        // "name=x&sid=42" becomes "name=x&sid=***"; a pair without '=' has no value to replace and
        // is copied.
        if (equals != std::string_view::npos && IsSecretName(name)) {
            masked.append(name).append("=").append(kMask);
        } else {
            masked.append(pair);
        }
        start = end + 1;
    }
    return masked;
}

bool CRequestLog::IsSecretName(std::string_view encodedName)
{
    const std::string name = NormalisedName(encodedName);
    if (name.empty())
        return false;
    // Short words must match the whole name, so "pass" is masked while "passengers" stays
    // readable.
    if (std::find(kSecretNames.begin(), kSecretNames.end(), name) != kSecretNames.end())
        return true;
    // VRSID, velmoSID: session ids under a prefix.
    if (EndsWith(name, "sid"))
        return true;
    return std::any_of(kSecretParts.begin(), kSecretParts.end(),
        [&name](std::string_view part) { return name.find(part) != std::string::npos; });
}
