#pragma once

// Base64 for query strings, the Basic authorisation header and the web-start hand-over.

#include <cstddef>
#include <span>
#include <string>

#include "platform/CString.h"

// Standard alphabet, or with `urlSafe` "-" and "_" for the last two; padded in both. Always true.
bool Base64Encode(const std::string& bytes, std::string& out, bool urlSafe);

// Accepts both alphabets, even mixed, and skips spaces, tabs, CR and LF. Decoding ends with
// true after a padded group (whatever follows is ignored) or at the end of a text of complete
// groups. False for any other character, for "=" in the first or second place of a group or
// in the third but not the fourth, and for an incomplete last group; `out` then keeps the
// bytes of the groups before the fault.
bool Base64Decode(const std::string& text, std::string& out);

// Buffer sizes, terminator included, for the two buffer forms below.
std::size_t Base64EncodedBufferSize(std::size_t byteCount);
std::size_t Base64DecodedBufferSize(std::size_t textLength);

// Standard alphabet with padding, zero-terminated. A buffer smaller than
// Base64EncodedBufferSize(count) receives an empty text rather than a truncated one.
void Base64EncodeToBuffer(std::span<char> buffer, const char* bytes, std::size_t count);

// Decodes the complete groups of four characters (a trailing incomplete group is ignored) into
// a zero-terminated byte text; "=" in the third place ends with one byte of that group, in the
// fourth with two. The buffer receives an empty text when the text holds a character from
// U+0080 up or one that belongs to neither alphabet, when "=" stands first or second in a
// group, or when the result does not fit.
void Base64DecodeWide(std::span<char> buffer, const CString& text);
