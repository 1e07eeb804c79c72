#pragma once

// One step of a compiled JSON path, or the value handed in for one placeholder of a path text
// ("[%]" takes an index argument, "%" a key argument).

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

struct JsonPathArgument
{
    enum Kind : int
    {
        None = 0,
        Index = 1,
        Key = 2
    };

    std::string key;          // member name (UTF-8) of a key step
    std::uint32_t index = 0;  // element index of an index step
    Kind kind = None;

    // No argument: a placeholder meeting it adds no step.
    JsonPathArgument() = default;

    // Implicit on purpose, so that callers write JsonPathUIntStrict(answer, ".features[%]", 1).
    // Any integer type is taken as an index; a literal 0 must not turn into a null key pointer.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t>)
        JsonPathArgument(T elementIndex)  // NOLINT(google-explicit-constructor)
        : index(static_cast<std::uint32_t>(elementIndex))
        , kind(Index)
    { }

    JsonPathArgument(std::string memberName)  // NOLINT(google-explicit-constructor)
        : key(std::move(memberName))
        , kind(Key)
    { }

    JsonPathArgument(const char* memberName)  // NOLINT(google-explicit-constructor)
        : key(memberName != nullptr ? memberName : "")
        , kind(Key)
    { }
};
