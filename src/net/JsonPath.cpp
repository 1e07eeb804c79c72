/*
 * Compiles a path text into a list of key and index steps and follows them through a JsonCpp
 * value. The constructor does the parsing, Walk does the descent, and Resolve and Find differ only
 * in how they report its failure: by exception or by nullptr. The free getters compile their path
 * anew on each call; the strict and the reference-returning ones go through ResolveCompiled, the
 * defaulting ones through FindCompiled, and the typed ones then test the kind before converting.
 * The member helpers at the end use no path and look up one name directly.
 */
#include "net/JsonPath.h"

#include "platform/CodePage.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

// Walk hands out pointers to these texts and Resolve makes them the exception's message, so
// callers can see them.
constexpr const char* kNoArray = "No array.";
constexpr const char* kInvalidIndex = "Invalid index.";
constexpr const char* kNoObject = "No object.";
constexpr const char* kInvalidMember = "Invalid member.";

// The position counts characters from 1: "a[x]" fails at the "x" and reports 3.
[[noreturn]] void ThrowInvalidPath(std::size_t position, std::string_view path)
{
    std::string text = "Invalid path at ";
    text += std::to_string(position);
    text += " in \"";
    text += path;
    text += '"';
    throw std::invalid_argument(text);
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Hands out the placeholder arguments in order; an argument of the wrong kind stays for the
// next placeholder.
class PlaceholderArguments
{
public:
    explicit PlaceholderArguments(std::array<JsonPathArgument, 5>&& arguments)
        : m_arguments(std::move(arguments))
    { }

    void TakeInto(JsonPathArgument::Kind kind, std::vector<JsonPathArgument>& steps)
    {
        // Only a match moves on to the next argument, so one of the wrong kind holds up those
        // behind it. For "[%]%" with a key and then an index, "[%]" adds no step, "%" takes the
        // key and the index is left unused.
        if (m_next < m_arguments.size() && m_arguments[m_next].kind == kind) {
            steps.push_back(std::move(m_arguments[m_next]));
            ++m_next;
        }
    }

private:
    std::array<JsonPathArgument, 5> m_arguments;
    std::size_t m_next = 0;
};

// JsonCpp 1.9 no longer counts a boolean as numeric; the getters' kind test still does.
bool IsNumberOrBool(const Json::Value& value)
{
    return value.isNumeric() || value.isBool();
}

// Server texts that are not valid UTF-8 must not pass as strings: the strict decoder turns such
// bytes into U+FFFD, so a text that does not survive the way back was not valid.
bool DecodeUtf8Exactly(const std::string& bytes, std::wstring& out)
{
    out = Utf8ToWide(bytes);
    // A byte FF comes back as EF BF BD and is rejected, while a genuine U+FFFD in the text
    // survives the round trip and passes.
    if (WideToUtf8(out) == bytes) {
        return true;
    }
    out.clear();
    return false;
}

const Json::Value& ResolveCompiled(const Json::Value& root, std::string_view path, JsonPathArgument& a1,
    JsonPathArgument& a2, JsonPathArgument& a3, JsonPathArgument& a4, JsonPathArgument& a5)
{
    // The arguments are moved from, so a getter must not use its own copies after this call. The
    // temporary JsonPath dies here, but the reference returned points into root and not into the
    // path.
    return JsonPath(path, std::move(a1), std::move(a2), std::move(a3), std::move(a4), std::move(a5)).Resolve(root);
}

const Json::Value* FindCompiled(const Json::Value& root, std::string_view path, JsonPathArgument& a1,
    JsonPathArgument& a2, JsonPathArgument& a3, JsonPathArgument& a4, JsonPathArgument& a5)
{
    return JsonPath(path, std::move(a1), std::move(a2), std::move(a3), std::move(a4), std::move(a5)).Find(root);
}

}  // namespace

JsonPath::JsonPath(std::string_view path, JsonPathArgument a1, JsonPathArgument a2, JsonPathArgument a3,
    JsonPathArgument a4, JsonPathArgument a5)
{
    PlaceholderArguments arguments({std::move(a1), std::move(a2), std::move(a3), std::move(a4), std::move(a5)});
    std::size_t pos = 0;
    // Each branch moves pos forward, so the loop ends. "user[0].name" gives key "user", index 0
    // and key "name"; an empty path gives no steps and so leads to the root itself.
    while (pos < path.size()) {
        const char ch = path[pos];
        if (ch == '[') {
            ++pos;
            if (pos < path.size() && path[pos] == '%') {
                ++pos;
                arguments.TakeInto(JsonPathArgument::Index, m_steps);
            } else {
                std::uint32_t index = 0;  // wraps like the unsigned accumulation it replaces
                for (; pos < path.size() && IsDigit(path[pos]); ++pos) {
                    index = index * 10 + static_cast<std::uint32_t>(path[pos] - '0');
                }
                m_steps.emplace_back(index);
            }
            // The text ended inside the brackets: "a[1" reports 3, its length.
            if (pos >= path.size()) {
                ThrowInvalidPath(path.size(), path);
            }
            if (path[pos] != ']') {
                ThrowInvalidPath(pos + 1, path);
            }
            ++pos;
        } else if (ch == '%') {
            // The placeholder is the "%" alone: in "%b" the "b" becomes a key step of its own,
            // whereas "a%b" is one plain key because a key runs on to the next "[" or ".".
            ++pos;
            arguments.TakeInto(JsonPathArgument::Key, m_steps);
        } else if (ch == '.') {
            ++pos;
        } else {
            // The character at pos is neither "[" nor ".", so the key has at least one character.
            const std::size_t end = path.find_first_of("[.", pos);
            const std::size_t keyEnd = end == std::string_view::npos ? path.size() : end;
            m_steps.emplace_back(std::string(path.substr(pos, keyEnd - pos)));
            pos = keyEnd;
        }
    }
}

// Returns nullptr exactly when it has set *failure; Resolve builds its exception from that text,
// so a new failure path must set it too. A JSON null that the path reaches counts as found.
const Json::Value* JsonPath::Walk(const Json::Value& root, const char** failure) const
{
    const Json::Value* current = &root;
    for (const JsonPathArgument& step : m_steps) {
        if (step.kind == JsonPathArgument::Index) {
            // The kind must be tested before the size, since JsonCpp also gives a size for
            // objects, where an index could pass the range test. Null is let through and has size
            // 0, so it ends in "Invalid index.".
            if (!current->isNull() && !current->isArray()) {
                *failure = kNoArray;
                return nullptr;
            }
            if (step.index >= current->size()) {
                *failure = kInvalidIndex;
                return nullptr;
            }
            current = &(*current)[static_cast<Json::ArrayIndex>(step.index)];
        } else {
            // JsonCpp's member lookup throws on anything but an object or null, so test first.
            if (!current->isNull() && !current->isObject()) {
                *failure = kNoObject;
                return nullptr;
            }
            // The begin and end pointers compare the key at its full length, even with a NUL
            // inside. On a null value the lookup finds nothing, which gives "Invalid member.".
            const Json::Value* member = current->find(step.key.data(), step.key.data() + step.key.size());
            if (member == nullptr) {
                *failure = kInvalidMember;
                return nullptr;
            }
            current = member;
        }
    }
    return current;
}

const Json::Value& JsonPath::Resolve(const Json::Value& root) const
{
    const char* failure = nullptr;
    const Json::Value* found = Walk(root, &failure);
    if (found == nullptr) {
        throw std::out_of_range(failure);
    }
    return *found;
}

const Json::Value* JsonPath::Find(const Json::Value& root) const
{
    // Walk writes its reason through the pointer without a check, so it needs a target even though
    // the reason is dropped here.
    const char* failure = nullptr;
    return Walk(root, &failure);
}

Json::Value JsonPath::ResolveOr(const Json::Value& root, const Json::Value& defaultValue) const
{
    const Json::Value* found = Find(root);
    // Returns a copy. A null stored at the path is returned as null; the default is only for a
    // path that does not resolve.
    return found != nullptr ? *found : defaultValue;
}

const Json::Value& JsonPathValue(const Json::Value& root, std::string_view path, JsonPathArgument a1,
    JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    // The result refers into root, so root must not be a temporary if the reference is kept beyond
    // the full expression.
    return ResolveCompiled(root, path, a1, a2, a3, a4, a5);
}

Json::Value JsonPathValueOr(const Json::Value& root, const Json::Value& defaultValue, std::string_view path,
    JsonPathArgument a1, JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value* found = FindCompiled(root, path, a1, a2, a3, a4, a5);
    return found != nullptr ? *found : defaultValue;
}

int JsonPathInt(const Json::Value& root, int defaultValue, std::string_view path, JsonPathArgument a1,
    JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value* found = FindCompiled(root, path, a1, a2, a3, a4, a5);
    // The kind test keeps out null and strings, the second test numbers outside the int range. So
    // 3000000000 and null give the default, true gives 1 and 3.9 is cut to 3.
    if (found == nullptr || !IsNumberOrBool(*found) || !found->isConvertibleTo(Json::intValue)) {
        return defaultValue;
    }
    return found->asInt();
}

int JsonPathIntStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1, JsonPathArgument a2,
    JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value& value = ResolveCompiled(root, path, a1, a2, a3, a4, a5);
    // Accepts the same values as JsonPathInt but raises where that one falls back; a path that
    // does not resolve has already raised out_of_range above.
    if (!IsNumberOrBool(value) || !value.isConvertibleTo(Json::intValue)) {
        throw std::domain_error("No integer.");
    }
    return value.asInt();
}

unsigned int JsonPathUInt(const Json::Value& root, unsigned int defaultValue, std::string_view path,
    JsonPathArgument a1, JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value* found = FindCompiled(root, path, a1, a2, a3, a4, a5);
    // Here the range is that of unsigned int: 3000000000 passes, -1 gives the default.
    if (found == nullptr || !IsNumberOrBool(*found) || !found->isConvertibleTo(Json::uintValue)) {
        return defaultValue;
    }
    return found->asUInt();
}

unsigned int JsonPathUIntStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1,
    JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value& value = ResolveCompiled(root, path, a1, a2, a3, a4, a5);
    if (!IsNumberOrBool(value) || !value.isConvertibleTo(Json::uintValue)) {
        throw std::domain_error("No unsigned integer.");
    }
    return value.asUInt();
}

double JsonPathDoubleStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1, JsonPathArgument a2,
    JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value& value = ResolveCompiled(root, path, a1, a2, a3, a4, a5);
    // Integers and booleans count too, so true reads as 1.0, while null is refused by the kind
    // test.
    if (!IsNumberOrBool(value) || !value.isConvertibleTo(Json::realValue)) {
        throw std::domain_error("No double.");
    }
    return value.asDouble();
}

std::wstring JsonPathWString(const Json::Value& root, const std::wstring& defaultValue, std::string_view path,
    JsonPathArgument a1, JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value* found = FindCompiled(root, path, a1, a2, a3, a4, a5);
    std::wstring text;
    // isString has to come first because asString also turns numbers, booleans and null into text;
    // 5 would pass as "5".
    if (found == nullptr || !found->isString() || !DecodeUtf8Exactly(found->asString(), text)) {
        return defaultValue;
    }
    return text;
}

std::wstring JsonPathWStringStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1,
    JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value& value = ResolveCompiled(root, path, a1, a2, a3, a4, a5);
    if (!value.isString()) {
        throw std::domain_error("No string.");
    }
    std::wstring text;
    // Reported apart from "No string." so that a caller can tell broken UTF-8 from a value of
    // another kind.
    if (!DecodeUtf8Exactly(value.asString(), text)) {
        throw std::domain_error("No unicode string.");
    }
    return text;
}

bool JsonPathBoolStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1, JsonPathArgument a2,
    JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value& value = ResolveCompiled(root, path, a1, a2, a3, a4, a5);
    // Stricter than the number getters: they take true as 1, but 1 is not taken as true here.
    if (!value.isBool()) {
        throw std::domain_error("No boolean.");
    }
    return value.asBool();
}

bool JsonPathIsNull(const Json::Value& root, std::string_view path, JsonPathArgument a1, JsonPathArgument a2,
    JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    // A missing member raises out_of_range, so false means that a value other than null was found.
    return ResolveCompiled(root, path, a1, a2, a3, a4, a5).isNull();
}

bool JsonPathIsNullOr(const Json::Value& root, bool defaultValue, std::string_view path, JsonPathArgument a1,
    JsonPathArgument a2, JsonPathArgument a3, JsonPathArgument a4, JsonPathArgument a5)
{
    const Json::Value* found = FindCompiled(root, path, a1, a2, a3, a4, a5);
    // The default answers for a path that does not resolve; a value found there decides by itself.
    return found != nullptr ? found->isNull() : defaultValue;
}

namespace {

const Json::Value* FindMember(const Json::Value& object, const char* name)
{
    // These tests are what keeps the two helpers below from raising: strlen needs a real string,
    // and JsonCpp's find throws on arrays, numbers and strings.
    if (name == nullptr || !object.isObject()) {
        return nullptr;
    }
    return object.find(name, name + std::strlen(name));
}

}  // namespace

int JsonMemberToInt(const Json::Value& object, const char* name)
{
    const Json::Value* member = FindMember(object, name);
    // asInt throws on a number outside the int range; such a member counts as no number.
    if (member == nullptr || !IsNumberOrBool(*member) || !member->isConvertibleTo(Json::intValue)) {
        // A missing member, a wrong kind and a stored 0 look the same to the caller.
        return 0;
    }
    return member->asInt();
}

bool JsonMemberToString(const Json::Value& object, const char* name, CString& out)
{
    // Emptied first, so that no old text is left in out when the member is missing or is no
    // string.
    out.Empty();
    const Json::Value* member = FindMember(object, name);
    if (member != nullptr && member->isString()) {
        // The text ends at its first NUL, as a terminated string does.
        const std::string bytes = member->asString();
        // Unlike the path getters for strings, this one makes no round-trip check, so invalid
        // UTF-8 does not reject the text.
        out = Utf8ToWide(std::string_view(bytes.c_str()));
    }
    // False also for a member that is present but empty, or that starts with a NUL.
    return !out.IsEmpty();
}
