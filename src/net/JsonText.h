#pragma once

// Reading JSON text that comes from outside (server answers, cache and backup files). JsonCpp
// reports most bad input as a failed parse but throws for input nested deeper than its limit;
// here that is a parse error like any other, so no caller can be ended by an answer.

#include <json/json.h>

#include <string>
#include <string_view>

bool ParseJsonText(std::string_view text, Json::Value& root, std::string& errors);
