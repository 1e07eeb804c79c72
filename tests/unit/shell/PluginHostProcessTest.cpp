// velmain's side of a booking-view host, against small stand-in hosts (shell scripts on the
// pair's descriptor 3): a packet is read as its message, and a host that ends, dies, sends a
// packet of another form or stays silent is noticed without waiting on it beyond the patience
// given, with a text that says how it went.
#include "shell/PluginHostProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>

#include "support/TempHome.h"
#include "support/Patience.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class PluginHostProcessTest : public ::testing::Test
{
protected:
    // A stand-in host that runs `body` (sh) with the pair's end as descriptor 3.
    fs::path Host(const std::string& body)
    {
        const fs::path script = m_home.Root() / ("host-" + std::to_string(++m_hosts) + ".sh");
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // Receives until the host has ended or a message came.
    std::vector<SPluginHostMessage> ReceiveWithin(CPluginHostProcess& host, std::chrono::milliseconds patience)
    {
        std::vector<SPluginHostMessage> messages;
        vel::test::PollUntil([&] { return !(messages = host.Receive()).empty() || host.HasEnded(); }, patience);
        return messages;
    }

    vel::test::TempHome m_home;
    int m_hosts = 0;
};

TEST_F(PluginHostProcessTest, APacketOfTheHostIsReadAsItsMessage)
{
    CPluginHostProcess host;
    // Ready with the plug window 0x04030201, then the host waits for velmain.
    ASSERT_TRUE(host.Start(Host("printf '\\001\\001\\002\\003\\004' >&3; sleep 30"), "lib.so"));
    const std::vector<SPluginHostMessage> messages = ReceiveWithin(host, 10s);
    ASSERT_EQ(messages.size(), 1u) << host.EndText();
    EXPECT_EQ(messages[0].kind, SPluginHostMessage::EKind::Ready);
    EXPECT_EQ(messages[0].plugWindow, 0x04030201u);
    EXPECT_FALSE(host.HasEnded());
}

TEST_F(PluginHostProcessTest, AHostThatEndsDiesOrSendsAnotherFormHasEndedAndSaysHow)
{
    const struct
    {
        const char* name;
        std::string body;
        const char* how;
    } cases[] = {
        {"exit code", "exit 7", "the host ended with code 7"},
        {"crash", "kill -SEGV $$", "the host died of signal 11 (SIGSEGV)"},
        {"abort", "kill -ABRT $$", "the host died of signal 6 (SIGABRT)"},
        // An unknown kind; the host would go on: it is ended.
        {"unreadable", "printf '\\011' >&3; sleep 30", "the host sent an unreadable message of 1 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPluginHostProcess host;
        ASSERT_TRUE(host.Start(Host(c.body), "lib.so"));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(ReceiveWithin(host, 10s).empty());
        EXPECT_TRUE(host.HasEnded());
        EXPECT_FALSE(host.IsRunning());
        EXPECT_EQ(host.EndText(), c.how);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        EXPECT_FALSE(host.Send(SPluginHostMessage())) << "nothing goes to an ended host";
    }
}

TEST_F(PluginHostProcessTest, ASilentHostHoldsUpNothingBeyondThePatience)
{
    CPluginHostProcess host;
    ASSERT_TRUE(host.Start(Host("sleep 30"), "lib.so"));
    SPluginHostMessage key;
    key.kind = SPluginHostMessage::EKind::Key;
    key.sequence = 1;
    ASSERT_TRUE(host.Send(key));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(host.WaitForAnswer(1, 100ms).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    EXPECT_TRUE(host.Receive().empty());
    EXPECT_FALSE(host.HasEnded());
    const auto stopping = std::chrono::steady_clock::now();
    host.Stop("asked to go");
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_EQ(host.EndText(), "asked to go");
}

TEST_F(PluginHostProcessTest, AMissingHostProgramDoesNotStart)
{
    CPluginHostProcess host;
    EXPECT_FALSE(host.Start(m_home.Root() / "no-host", "lib.so"));
    EXPECT_TRUE(host.HasEnded());
    EXPECT_NE(host.EndText().find("no host program"), std::string::npos) << host.EndText();
}

}  // namespace
