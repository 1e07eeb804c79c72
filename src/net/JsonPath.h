#pragma once

// Short path expressions over JsonCpp values (".user.name", ".features[%]") and the typed
// getters that resolve one in a single call.
//
// Path syntax: "." separates steps (leading, doubled and trailing dots are harmless); a key
// step runs up to the next "[" or "."; "[n]" is an index step ("[]" is index 0); "[%]" and a
// "%" at the start of a step are placeholders filled, in order, from up to five
// JsonPathArgument values of the matching kind. A placeholder whose next argument has the
// other kind adds no step and leaves that argument for the next placeholder.
//
// Errors, all from the standard library so that callers can catch std::logic_error:
//   std::invalid_argument  malformed index step ("Invalid path at <pos> in \"<path>\"")
//   std::out_of_range      the path does not resolve ("No array.", "Invalid index.",
//                          "No object.", "Invalid member.")
//   std::domain_error      a strict getter found a value of the wrong kind ("No integer." ...)
// Defaulting getters turn only the out_of_range cases and wrong kinds into the default; a
// malformed path raises from every getter, since it is a programming error, not bad data.

#include "net/JsonPathArgument.h"
#include "platform/CString.h"

#include <json/json.h>

#include <string>
#include <string_view>
#include <vector>

class JsonPath
{
public:
    explicit JsonPath(std::string_view path, JsonPathArgument a1 = {}, JsonPathArgument a2 = {},
        JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

    // The value the path leads to; the reference lives as long as `root`.
    const Json::Value& Resolve(const Json::Value& root) const;
    Json::Value ResolveOr(const Json::Value& root, const Json::Value& defaultValue) const;

    // Like Resolve, but answers nullptr instead of throwing.
    const Json::Value* Find(const Json::Value& root) const;

    const std::vector<JsonPathArgument>& Steps() const { return m_steps; }

private:
    const Json::Value* Walk(const Json::Value& root, const char** failure) const;

    std::vector<JsonPathArgument> m_steps;
};

const Json::Value& JsonPathValue(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});
Json::Value JsonPathValueOr(const Json::Value& root, const Json::Value& defaultValue, std::string_view path,
    JsonPathArgument a1 = {}, JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {},
    JsonPathArgument a5 = {});

int JsonPathInt(const Json::Value& root, int defaultValue, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});
int JsonPathIntStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

unsigned int JsonPathUInt(const Json::Value& root, unsigned int defaultValue, std::string_view path,
    JsonPathArgument a1 = {}, JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {},
    JsonPathArgument a5 = {});
unsigned int JsonPathUIntStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

double JsonPathDoubleStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

std::wstring JsonPathWString(const Json::Value& root, const std::wstring& defaultValue, std::string_view path,
    JsonPathArgument a1 = {}, JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {},
    JsonPathArgument a5 = {});
std::wstring JsonPathWStringStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

bool JsonPathBoolStrict(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

bool JsonPathIsNull(const Json::Value& root, std::string_view path, JsonPathArgument a1 = {}, JsonPathArgument a2 = {},
    JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});
bool JsonPathIsNullOr(const Json::Value& root, bool defaultValue, std::string_view path, JsonPathArgument a1 = {},
    JsonPathArgument a2 = {}, JsonPathArgument a3 = {}, JsonPathArgument a4 = {}, JsonPathArgument a5 = {});

// Member helpers without a path. Neither raises, whatever `object` holds.
int JsonMemberToInt(const Json::Value& object, const char* name);
bool JsonMemberToString(const Json::Value& object, const char* name, CString& out);
