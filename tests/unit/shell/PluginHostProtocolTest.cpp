// The messages between velmain and the booking-view host: every kind comes back as it went, with
// null and empty texts apart, and a packet of another form (cut short, too long, an unknown kind,
// a text longer than its packet) decodes to nothing.
#include "shell/PluginHostProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EKind = SPluginHostMessage::EKind;

SPluginHostMessage Command()
{
    SPluginHostMessage message;
    message.kind = EKind::Command;
    message.sequence = 0x01020304;
    message.command = CViewCommandRecord(0x802);
    message.command.SetUtf16Texts(std::u16string(u"4711 \u00e4\U0001F600"), std::u16string(), std::nullopt);
    message.command.SetShowPriceDetails(1);
    message.command.SetShowInvoicePriceDetails(-7);
    message.command.SetXmlModus(2);
    return message;
}

TEST(PluginHostProtocol, EveryKindComesBackAsItWent)
{
    SPluginHostMessage ready;
    ready.kind = EKind::Ready;
    ready.plugWindow = 0x00C0FFEE;
    SPluginHostMessage refused;
    refused.kind = EKind::Refused;
    refused.reason = "libmissing.so: cannot open shared object file";
    SPluginHostMessage answer;
    answer.kind = EKind::Answer;
    answer.sequence = 9;
    answer.result = 1003;
    SPluginHostMessage key;
    key.kind = EKind::Key;
    key.sequence = 10;
    key.keyMessage = 0x100;
    key.keyCode = 9;
    key.modifiers = 4;
    SPluginHostMessage debug;
    debug.kind = EKind::DebugMode;

    for (const SPluginHostMessage& sent : {ready, refused, answer, key, debug, Command()}) {
        SCOPED_TRACE(static_cast<int>(sent.kind));
        const std::optional<SPluginHostMessage> got = PluginHostProtocol::Decode(PluginHostProtocol::Encode(sent));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->kind, sent.kind);
        EXPECT_EQ(got->sequence, sent.sequence);
        EXPECT_EQ(got->plugWindow, sent.plugWindow);
        EXPECT_EQ(got->result, sent.result);
        EXPECT_EQ(got->reason, sent.reason);
        EXPECT_EQ(got->keyMessage, sent.keyMessage);
        EXPECT_EQ(got->keyCode, sent.keyCode);
        EXPECT_EQ(got->modifiers, sent.modifiers);
        EXPECT_EQ(got->command.Id(), sent.command.Id());
        EXPECT_EQ(got->command.Utf16TextA(), sent.command.Utf16TextA());
        EXPECT_EQ(got->command.Utf16TextB(), sent.command.Utf16TextB());
        EXPECT_EQ(got->command.Utf16TextC(), sent.command.Utf16TextC());
        EXPECT_EQ(got->command.ShowPriceDetails(), sent.command.ShowPriceDetails());
        EXPECT_EQ(got->command.ShowInvoicePriceDetails(), sent.command.ShowInvoicePriceDetails());
        EXPECT_EQ(got->command.XmlModus(), sent.command.XmlModus());
    }
}

TEST(PluginHostProtocol, ACommandKeepsItsNullTextNull)
{
    std::optional<SPluginHostMessage> got = PluginHostProtocol::Decode(PluginHostProtocol::Encode(Command()));
    ASSERT_TRUE(got.has_value());
    const ViewCommand* command = got->command.Get();
    EXPECT_EQ(std::u16string(command->textA), u"4711 \u00e4\U0001F600");
    ASSERT_NE(command->textB, nullptr);
    EXPECT_EQ(command->textB[0], u'\0');
    EXPECT_EQ(command->textC, nullptr);
}

TEST(PluginHostProtocol, APacketOfAnotherFormIsNothing)
{
    const std::string command = PluginHostProtocol::Encode(Command());
    std::string longText = command;
    // The first text's count (after kind, sequence, id and presence byte) claims more than follows.
    longText[10] = '\x7F';
    const struct
    {
        const char* name;
        std::string packet;
    } cases[] = {
        {"empty", ""},
        {"unknown kind", std::string("\x09\0\0\0\0", 5)},
        {"kind zero", std::string(1, '\0')},
        {"cut short", command.substr(0, command.size() - 1)},
        {"a byte too many", command + "x"},
        {"text longer than the packet", longText},
        {"presence byte neither 0 nor 1",
            [&] {
                std::string bad = command;
                bad[9] = 2;
                return bad;
            }()},
        {"answer without its result", std::string("\x03\x01\0\0\0", 5)},
        {"larger than a packet", std::string(PluginHostProtocol::MaxPacket + 1, '\x06')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PluginHostProtocol::Decode(c.packet).has_value()) << c.name;
}

TEST(PluginHostProtocol, AMessageLargerThanAPacketIsNotEncoded)
{
    SPluginHostMessage message = Command();
    message.command.SetUtf16Texts(std::u16string(PluginHostProtocol::MaxPacket / 2, u'x'), std::nullopt, std::nullopt);
    EXPECT_TRUE(PluginHostProtocol::Encode(message).empty());
}

}  // namespace
