/*
 * Reads the number at the start of a wide string without depending on the process locale. The
 * integer reader walks the digits itself and clamps the result, while the floating-point reader
 * copies the usable prefix into a narrow string and lets strtod_l decide how much of it is a
 * number. Text without a number gives 0 in both.
 */
#include "search/DecimalText.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

bool IsBlank(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }
bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// The characters a floating-point literal can consist of; anything else ends the number, so
// the narrowing below never meets a non-ASCII character.
bool IsNumberChar(wchar_t ch) {
  return IsDigit(ch) || ch == L'+' || ch == L'-' || ch == L'.' || ch == L'e' || ch == L'E';
}

}  // namespace

int ParseLeadingInt(std::wstring_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
    negative = text[pos] == L'-';
    ++pos;
  }
  // One more than INT_MAX, so that "-2147483648" is still read exactly.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t value = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - L'0');
    // Clamping after every digit keeps the next multiplication by ten inside 64 bits, however long
    // the digit run is.
    if (value > kLimit) {
      value = kLimit;
    }
  }
  if (negative) {
    return static_cast<int>(-value);
  }
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double ParseLeadingDouble(std::wstring_view text, std::size_t& used) {
  std::string ascii;
  std::size_t pos = 0;
  for (; pos < text.size() && IsBlank(text[pos]); ++pos) {
    // Each blank becomes one space, so the offset strtod_l stops at is also an index into `text`.
    ascii.push_back(' ');
  }
  for (; pos < text.size() && IsNumberChar(text[pos]); ++pos) {
    ascii.push_back(static_cast<char>(text[pos]));
  }
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char* end = nullptr;
  const double value = strtod_l(ascii.c_str(), &end, cLocale);
  used = static_cast<std::size_t>(end - ascii.c_str());
  return used == 0 ? 0.0 : value;
}
