#pragma once

// What the control paths under /__control/ share: their number fields and their plain answers.

#include <charconv>
#include <optional>
#include <string>

#include <httplib.h>

// A whole decimal number of 0 or more; anything else (empty, a sign, trailing text) is none.
inline std::optional<int> NonNegativeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// A one-line plain-text answer with its status.
inline void ReplyControl(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_content(text + "\n", "text/plain");
}
