/*
 * Turns JSON text into a Json::Value and reads single values out of it with a fallback for
 * whatever does not fit. ParseJsonText fills the tree; the accessors then take a member by name
 * (the "Or" functions) or a value already in hand (the "Of" functions). JsonIntOr joins the two
 * kinds: JsonMember finds the value and JsonIntOf converts it.
 */
#include "net/JsonText.h"

#include <exception>
#include <memory>

namespace {

// Deep enough for every answer the servers give; a page or file nested deeper is refused
// before the parser's recursion can exhaust the stack.
constexpr int kNestingLimit = 256;

} // namespace

bool ParseJsonText(std::string_view text, Json::Value& root, std::string& errors)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kNestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& error) {
        errors = error.what();
    } catch (...) {
        errors = "unreadable JSON";
    }
    // An exception can leave a partly built tree behind, so the caller gets a null value instead.
    root = Json::Value();
    return false;
}

std::string JsonStringOr(const Json::Value& object, const char* name, const std::string& defaultValue)
{
    if (!object.isObject())
        return defaultValue;
    // JsonCpp's find takes the name as a begin/end pair and refuses values such as arrays or
    // numbers, hence the isObject test before it. It returns null for a missing member and adds
    // nothing to the object.
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    return member != nullptr && member->isString() ? member->asString() : defaultValue;
}

bool JsonBoolOr(const Json::Value& object, const char* name, bool defaultValue)
{
    if (!object.isObject())
        return defaultValue;
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    return member != nullptr && member->isBool() ? member->asBool() : defaultValue;
}

const Json::Value& JsonMember(const Json::Value& object, const char* name)
{
    // Static, because the function returns a reference that must outlive the call. A found member
    // is returned as a reference into `object` and lives no longer than that object.
    static const Json::Value kNull;
    if (!object.isObject())
        return kNull;
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    return member != nullptr ? *member : kNull;
}

std::string JsonTextOf(const Json::Value& value, const std::string& defaultValue)
{
    if (value.isNull() || value.isArray() || value.isObject())
        return defaultValue;
    return value.asString();
}

int JsonIntOf(const Json::Value& value, int defaultValue)
{
    // isNumeric keeps out flags and null, which isConvertibleTo alone would accept. A fraction is
    // cut off, so 3.7 gives 3.
    return value.isNumeric() && value.isConvertibleTo(Json::intValue) ? value.asInt() : defaultValue;
}

long long JsonInt64Of(const Json::Value& value, long long defaultValue)
{
    if (value.isInt64())
        return value.asInt64();
    // -2^63 is a double exactly, and 2^63 the first one beyond the range.
    constexpr double kBeyond = 9223372036854775808.0;
    // Reached by fractions and by numbers too large for isInt64. The range is tested before the
    // cast, since casting a double outside it is undefined: 2.9 gives 2, while 1e19 gives the
    // default.
    if (value.type() == Json::realValue && value.asDouble() >= -kBeyond && value.asDouble() < kBeyond)
        return static_cast<long long>(value.asDouble());
    return defaultValue;
}

int JsonIntOr(const Json::Value& object, const char* name, int defaultValue)
{
    return JsonIntOf(JsonMember(object, name), defaultValue);
}
