#pragma once

// The formatting engine behind CString::Format, FormatV and AppendFormat: each argument is
// captured with its kind (MakeArg) and the format is rendered against those kinds, so a
// conversion that does not fit its argument converts the value instead of reading foreign
// memory. The conversions it understands are described in CString.h.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CString;

namespace vel::format_detail {

// One argument of Format, captured with its kind so the formatter never guesses its type.
struct FormatArg
{
    enum class Kind
    {
        Signed,
        Unsigned,
        Floating,
        WideText,
        NarrowText,
        Pointer
    };
    Kind kind = Kind::Signed;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    long double floatingValue = 0;
    const wchar_t* wideText = nullptr;
    std::size_t wideLength = 0;
    const char* narrowText = nullptr;
    std::size_t narrowLength = 0;
    const void* pointer = nullptr;
    // Byte width of an integer argument: an unsigned conversion of a negative int shows 32 bits,
    // as it did where the format strings were written.
    int size = 8;
};

FormatArg MakeArg(const CString& text);
FormatArg MakeArg(const std::wstring& text);
FormatArg MakeArg(std::wstring_view text);
FormatArg MakeArg(const wchar_t* text);
FormatArg MakeArg(const std::string& text);
FormatArg MakeArg(std::string_view text);
FormatArg MakeArg(const char* text);
FormatArg MakeArg(const void* pointer);
FormatArg MakeArg(std::nullptr_t);

template <class T> FormatArg MakeArg(T value) requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
{
    FormatArg arg;
    if constexpr (std::is_enum_v<T>) {
        return MakeArg(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = FormatArg::Kind::Floating;
        arg.floatingValue = value;
    } else if constexpr (std::is_signed_v<T>) {
        arg.kind = FormatArg::Kind::Signed;
        arg.signedValue = value;
        arg.size = sizeof(T);
    } else {
        arg.kind = FormatArg::Kind::Unsigned;
        arg.unsignedValue = value;
        arg.size = sizeof(T);
    }
    return arg;
}

template <class T>
FormatArg MakeArg(T* pointer) requires(
    !std::is_same_v<std::remove_cv_t<T>, wchar_t> && !std::is_same_v<std::remove_cv_t<T>, char>)
{
    return MakeArg(static_cast<const void*>(pointer));
}

inline FormatArg MakeArg(wchar_t* text)
{
    return MakeArg(static_cast<const wchar_t*>(text));
}
inline FormatArg MakeArg(char* text)
{
    return MakeArg(static_cast<const char*>(text));
}

std::wstring FormatArgs(const wchar_t* format, const std::vector<FormatArg>& args);
std::wstring FormatVaList(const wchar_t* format, va_list args);

}  // namespace vel::format_detail
