/*
 * Turns messages into packets and back, byte by byte, so that the layout does not depend on the
 * machine's byte order. Encode feeds a CWriter; Decode reads through CReader and ReadFields.
 * Packets carry no field tags, so the order of fields in Encode must match ReadFields and
 * ReadCommand for each kind. Reads check the bytes left before touching them, and a failed read
 * makes Decode return nothing.
 */
#include "shell/PluginHostProtocol.h"

namespace {

using EKind = SPluginHostMessage::EKind;

// A text longer than this cannot be in a packet of MaxPacket bytes.
constexpr std::uint32_t kMaxTextUnits = PluginHostProtocol::MaxPacket / 2;

class CWriter
{
public:
    explicit CWriter(EKind kind) { m_bytes.push_back(static_cast<char>(kind)); }

    void U32(std::uint32_t value)
    {
        // Lowest byte first: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Text(const std::optional<std::u16string>& text)
    {
        // An absent text is the single byte 0, an empty one is the byte 1 and a count of zero, so
        // the reader can tell them apart.
        m_bytes.push_back(text ? 1 : 0);
        if (!text)
            return;
        U32(static_cast<std::uint32_t>(text->size()));
        for (const char16_t unit : *text) {
            m_bytes.push_back(static_cast<char>(unit & 0xFF));
            m_bytes.push_back(static_cast<char>(unit >> 8));
        }
    }
    // Unlike Text, this has no presence byte, and its count is in bytes.
    void Utf8(const std::string& text)
    {
        U32(static_cast<std::uint32_t>(text.size()));
        m_bytes += text;
    }
    // Moves the buffer out, so it is for one call at the end. The limit includes the kind byte,
    // and an empty result can only mean "too large", as that byte is there from the start.
    std::string Take() { return m_bytes.size() <= PluginHostProtocol::MaxPacket ? std::move(m_bytes) : std::string(); }

private:
    std::string m_bytes;
};

class CReader
{
public:
    explicit CReader(const std::string& bytes)
        : m_bytes(bytes)
    { }

    bool U32(std::uint32_t& value)
    {
        // m_at never passes the size, so the subtraction cannot wrap. This needs a packet of at
        // least one byte, because m_at starts at 1; Decode turns empty ones away first.
        if (m_bytes.size() - m_at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
        return true;
    }
    bool I32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    bool Text(std::optional<std::u16string>& text)
    {
        if (m_at >= m_bytes.size())
            return false;
        const char present = m_bytes[m_at++];
        if (present == 0) {
            text.reset();
            return true;
        }
        std::uint32_t units = 0;
        // The bytes left are halved instead of doubling the count, which rules out overflow: 5
        // bytes left hold at most 2 units. The check precedes the allocation, so a false count
        // cannot ask for a huge string.
        if (present != 1 || !U32(units) || units > kMaxTextUnits || (m_bytes.size() - m_at) / 2 < units)
            return false;
        std::u16string value(units, u'\0');
        for (char16_t& unit : value) {
            unit = static_cast<char16_t>(
                static_cast<unsigned char>(m_bytes[m_at]) | (static_cast<unsigned char>(m_bytes[m_at + 1]) << 8));
            m_at += 2;
        }
        text = std::move(value);
        return true;
    }
    bool Utf8(std::string& text)
    {
        std::uint32_t size = 0;
        if (!U32(size) || m_bytes.size() - m_at < size)
            return false;
        text = m_bytes.substr(m_at, size);
        m_at += size;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    // A reference, so the packet has to outlive the reader.
    const std::string& m_bytes;
    std::size_t m_at = 1;  // after the kind byte
};

bool ReadCommand(CReader& in, SPluginHostMessage& message)
{
    std::int32_t id = 0;
    std::int32_t prices = 0;
    std::int32_t invoicePrices = 0;
    std::int32_t xmlModus = 0;
    std::optional<std::u16string> a;
    std::optional<std::u16string> b;
    std::optional<std::u16string> c;
    if (!in.U32(message.sequence) || !in.I32(id) || !in.Text(a) || !in.Text(b) || !in.Text(c) || !in.I32(prices) ||
        !in.I32(invoicePrices) || !in.I32(xmlModus))
        return false;
    // The command is built only once all its fields have been read; the texts are moved, since the
    // locals are not used again.
    message.command = CViewCommandRecord(id);
    message.command.SetUtf16Texts(std::move(a), std::move(b), std::move(c));
    message.command.SetShowPriceDetails(prices);
    message.command.SetShowInvoicePriceDetails(invoicePrices);
    message.command.SetXmlModus(xmlModus);
    return true;
}

bool ReadFields(CReader& in, SPluginHostMessage& message)
{
    switch (message.kind) {
    case EKind::Ready:
        return in.U32(message.plugWindow);
    case EKind::Refused:
        return in.Utf8(message.reason);
    case EKind::Answer:
        return in.U32(message.sequence) && in.I32(message.result);
    case EKind::Command:
        return ReadCommand(in, message);
    case EKind::Key:
        return in.U32(message.sequence) && in.U32(message.keyMessage) && in.U32(message.keyCode) &&
            in.U32(message.modifiers);
    // No fields to read; the end check in Decode then demands a packet of exactly one byte.
    case EKind::DebugMode:
        return true;
    }
    return false;
}

}  // namespace

namespace PluginHostProtocol {

std::string Encode(const SPluginHostMessage& message)
{
    CWriter out(message.kind);
    switch (message.kind) {
    case EKind::Ready:
        out.U32(message.plugWindow);
        break;
    case EKind::Refused:
        out.Utf8(message.reason);
        break;
    case EKind::Answer:
        out.U32(message.sequence);
        out.I32(message.result);
        break;
    case EKind::Command:
        out.U32(message.sequence);
        out.I32(message.command.Id());
        out.Text(message.command.Utf16TextA());
        out.Text(message.command.Utf16TextB());
        out.Text(message.command.Utf16TextC());
        out.I32(message.command.ShowPriceDetails());
        out.I32(message.command.ShowInvoicePriceDetails());
        out.I32(message.command.XmlModus());
        break;
    case EKind::Key:
        out.U32(message.sequence);
        out.U32(message.keyMessage);
        out.U32(message.keyCode);
        out.U32(message.modifiers);
        break;
    case EKind::DebugMode:
        break;
    }
    return out.Take();
}

std::optional<SPluginHostMessage> Decode(const std::string& packet)
{
    if (packet.empty() || packet.size() > MaxPacket)
        return std::nullopt;
    const auto kind = static_cast<unsigned char>(packet[0]);
    // Checked before the cast to the enum. It relies on Ready and DebugMode being the lowest and
    // highest kinds with no gap between them, so a kind added after DebugMode must also move this
    // bound.
    if (kind < static_cast<unsigned char>(EKind::Ready) || kind > static_cast<unsigned char>(EKind::DebugMode))
        return std::nullopt;
    SPluginHostMessage message;
    message.kind = static_cast<EKind>(kind);
    CReader in(packet);
    // Bytes left over are as wrong as missing ones: an Answer is exactly 9 bytes, one for the kind
    // and four each for sequence and result.
    if (!ReadFields(in, message) || !in.AtEnd())
        return std::nullopt;
    return message;
}

}  // namespace PluginHostProtocol
