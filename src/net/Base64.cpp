/*
 * Turns bytes into Base64 text and back. Encoding runs through one routine that is given the
 * alphabet, while both decoders translate characters with one shared table and hand groups of four
 * values to the same group decoder. Its result tells them to go on, to stop at padding or to
 * refuse the text. The string decoder skips white space and leaves the bytes decoded so far on
 * failure; the wide one drops everything. Both buffer functions end in one helper that writes the
 * whole text or an empty one.
 */
#include "net/Base64.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr int kInvalid = -1;
constexpr int kPadding = -2;

// Sextet values of both alphabets at once; "=" is marked as padding.
constexpr std::array<int, 128> MakeDecodeTable()
{
    std::array<int, 128> table{};
    table.fill(kInvalid);
    // The alphabets differ in the last two places alone, so the second assignment adds just "-" as
    // 62 and "_" as 63 beside "+" and "/".
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kStandardAlphabet[i])] = i;
        table[static_cast<unsigned char>(kUrlSafeAlphabet[i])] = i;
    }
    table['='] = kPadding;
    return table;
}

constexpr std::array<int, 128> kDecodeTable = MakeDecodeTable();

int SextetOf(std::uint32_t ch)
{
    // The range test comes before the table access: the table ends at 127, so a byte such as 0xE4
    // counts as invalid.
    return ch < kDecodeTable.size() ? kDecodeTable[ch] : kInvalid;
}

bool IsSkippedWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

std::string EncodeWith(const char* bytes, std::size_t count, const char* alphabet)
{
    std::string out;
    // Never below the padded length: for 4 bytes 4 * 4 / 3 + 4 gives 9, and 8 characters are
    // written.
    out.reserve(count * 4 / 3 + 4);
    const auto byteAt = [bytes](
                            std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        // Three bytes make 24 bits, cut into four sextets from the top: "Man" is 0x4D616E, gives
        // 19, 22, 5, 46 and so "TWFu".
        const std::uint32_t triple = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        out += alphabet[triple >> 18 & 0x3F];
        out += alphabet[triple >> 12 & 0x3F];
        out += alphabet[triple >> 6 & 0x3F];
        out += alphabet[triple & 0x3F];
    }
    const std::size_t rest = count - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "=". "M" becomes
        // 0x4D0000, then 19 and 16, so "TQ==". The second byte is read just when it exists.
        const std::uint32_t triple = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0);
        out += alphabet[triple >> 18 & 0x3F];
        out += alphabet[triple >> 12 & 0x3F];
        out += rest == 2 ? alphabet[triple >> 6 & 0x3F] : '=';
        out += '=';
    }
    return out;
}

enum class GroupResult
{
    Full,
    Final,
    Malformed
};

// Appends the bytes of one group of four sextets (padding marked by kPadding).
GroupResult DecodeGroup(const std::array<int, 4>& group, std::string& out)
{
    // Callers must have sorted out kInvalid before, as this test looks for padding and the shifts
    // below expect values from 0 to 63.
    if (group[0] == kPadding || group[1] == kPadding || (group[2] == kPadding && group[3] != kPadding)) {
        return GroupResult::Malformed;
    }
    // For "TQ==" 19 << 2 | 16 >> 4 gives 77, the "M". The low four bits of the second sextet
    // belong to the next byte and are dropped when padding follows.
    out += static_cast<char>(group[0] << 2 | group[1] >> 4);
    if (group[2] == kPadding) {
        return GroupResult::Final;
    }
    out += static_cast<char>((group[1] & 0xF) << 4 | group[2] >> 2);
    if (group[3] == kPadding) {
        return GroupResult::Final;
    }
    out += static_cast<char>((group[2] & 0x3) << 6 | group[3]);
    return GroupResult::Full;
}

void WriteTerminated(std::span<char> buffer, const std::string& text)
{
    if (buffer.empty()) {
        return;
    }
    if (text.size() + 1 > buffer.size()) {
        buffer[0] = '\0';
        return;
    }
    text.copy(buffer.data(), text.size());
    buffer[text.size()] = '\0';
}

// The bytes of the complete groups, or nothing when the text is malformed.
std::optional<std::string> DecodeWideGroups(const std::wstring& text)
{
    for (wchar_t ch : text) {
        // This pass covers the whole text before any decoding, so such a character refuses the
        // text even behind the padding or in an incomplete last group.
        if (static_cast<std::uint32_t>(ch) >= 0x80) {
            return std::nullopt;
        }
    }
    std::string decoded;
    for (std::size_t start = 0; start + 4 <= text.size(); start += 4) {
        std::array<int, 4> group{};
        for (std::size_t k = 0; k < 4; ++k) {
            group[k] = SextetOf(static_cast<std::uint32_t>(text[start + k]));
            if (group[k] == kInvalid) {
                return std::nullopt;
            }
        }
        // A padded third place ends the text whatever the fourth holds.
        if (group[2] == kPadding) {
            group[3] = kPadding;
        }
        const GroupResult result = DecodeGroup(group, decoded);
        if (result == GroupResult::Malformed) {
            return std::nullopt;
        }
        if (result == GroupResult::Final) {
            break;
        }
    }
    return decoded;
}

}  // namespace

bool Base64Encode(const std::string& bytes, std::string& out, bool urlSafe)
{
    out = EncodeWith(bytes.data(), bytes.size(), urlSafe ? kUrlSafeAlphabet : kStandardAlphabet);
    return true;
}

bool Base64Decode(const std::string& text, std::string& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::array<int, 4> group{};
    std::size_t filled = 0;
    for (char ch : text) {
        if (IsSkippedWhiteSpace(ch)) {
            continue;
        }
        const int sextet = SextetOf(static_cast<unsigned char>(ch));
        if (sextet == kInvalid) {
            return false;
        }
        // The group is kept across skipped white space, so a line break may fall inside a group.
        group[filled++] = sextet;
        if (filled < group.size()) {
            continue;
        }
        filled = 0;
        switch (DecodeGroup(group, out)) {
        case GroupResult::Malformed:
            return false;
        case GroupResult::Final:
            return true;
        case GroupResult::Full:
            break;
        }
    }
    return filled == 0;
}

std::size_t Base64EncodedBufferSize(std::size_t byteCount)
{
    // Rounds up to whole groups and adds the terminator: 4 bytes give (4 + 2) / 3 * 4 + 1 = 9.
    return (byteCount + 2) / 3 * 4 + 1;
}

std::size_t Base64DecodedBufferSize(std::size_t textLength)
{
    // An upper bound, since padding makes the result shorter: 8 characters give 7, room for six
    // bytes and the terminator.
    return textLength / 4 * 3 + 1;
}

void Base64EncodeToBuffer(std::span<char> buffer, const char* bytes, std::size_t count)
{
    WriteTerminated(buffer, EncodeWith(bytes, count, kStandardAlphabet));
}

void Base64DecodeWide(std::span<char> buffer, const CString& text)
{
    WriteTerminated(buffer, DecodeWideGroups(text.Std()).value_or(std::string()));
}
