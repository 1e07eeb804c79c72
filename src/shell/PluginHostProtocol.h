#pragma once

// The messages between velmain and the booking-view host (velmora-plugin-host), the program that
// runs a plug-in's view in a process of its own. One message is one packet of a SOCK_SEQPACKET
// socket pair: a kind byte, then the kind's fields in a fixed order, integers little-endian,
// texts as a presence byte, a 32-bit count of UTF-16 units and the units. A packet that does not
// have exactly its kind's form decodes to nothing: velmain then counts the host as broken.
//
// velmain -> host: Command (a ViewCommand with a sequence number), Key (one key message with a
// sequence number), DebugMode. host -> velmain: Ready (the plug window that carries the view, 0
// without a view), Refused (why the library could not be loaded; the host ends after it), Answer
// (the plug-in's result for the command or key of that sequence number).

#include <cstdint>
#include <optional>
#include <string>

#include "shell/ViewCommandRecord.h"

struct SPluginHostMessage
{
    enum class EKind : std::uint8_t
    {
        Ready = 1,
        Refused = 2,
        Answer = 3,
        Command = 4,
        Key = 5,
        DebugMode = 6,
    };

    EKind kind = EKind::Answer;
    std::uint32_t sequence = 0;    // Answer, Command, Key
    std::uint32_t plugWindow = 0;  // Ready: the X window of the host's plug, 0 without a view
    std::int32_t result = 0;       // Answer
    std::string reason;            // Refused: UTF-8
    CViewCommandRecord command;    // Command
    std::uint32_t keyMessage = 0;  // Key: BookingView::KeyDown or KeyUp
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
};

namespace PluginHostProtocol {

// Larger packets are neither sent nor read; the texts of a command are far smaller.
inline constexpr std::size_t MaxPacket = 64 * 1024;

// The packet of the message; empty when it would be larger than MaxPacket.
std::string Encode(const SPluginHostMessage& message);
// The message of a packet; nothing for a packet of another form.
std::optional<SPluginHostMessage> Decode(const std::string& packet);

}  // namespace PluginHostProtocol
