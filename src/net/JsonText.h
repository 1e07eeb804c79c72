#pragma once

// Reading JSON text that comes from outside (server answers, pages, cache and backup files).
// JsonCpp reports most bad input as a failed parse but throws for input nested deeper than its
// limit; here every exception is a parse error like any other, so no caller can be ended by an
// answer. The accessors below read members of such values without ever throwing: a member of
// another kind, or a value that is no object, gives the default.

#include <json/json.h>

#include <string>
#include <string_view>

bool ParseJsonText(std::string_view text, Json::Value& root, std::string& errors);

std::string JsonStringOr(const Json::Value& object, const char* name, const std::string& defaultValue = {});
bool JsonBoolOr(const Json::Value& object, const char* name, bool defaultValue = false);
// The member, or a null value when `object` is no object or lacks it.
const Json::Value& JsonMember(const Json::Value& object, const char* name);
// The text of a scalar value (a number or a flag as JsonCpp writes it), or `defaultValue` for
// null, a list or an object.
std::string JsonTextOf(const Json::Value& value, const std::string& defaultValue = {});
// The number of a numeric value that fits an int, or `defaultValue` for anything else.
int JsonIntOf(const Json::Value& value, int defaultValue = 0);
int JsonIntOr(const Json::Value& object, const char* name, int defaultValue = 0);
// The whole number of a numeric value within 64 bits signed (a fraction cut off), or
// `defaultValue` for anything else: a flag, a text, a number beyond the range.
long long JsonInt64Of(const Json::Value& value, long long defaultValue = 0);
