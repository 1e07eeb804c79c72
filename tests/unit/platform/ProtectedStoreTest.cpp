/*
 * Exercises a store of secrets, addressed by section and name, against a real keyring on a private
 * session bus, and checks the status it returns when the bus, the keyring service or an answer is
 * lacking. The fixtures build on each other: the first supplies a temporary home and a store, the
 * second publishes the shared bus into that home's environment. A test that needs a keyring starts
 * it itself, so the same fixture also covers a bus with no keyring on it.
 */
#include "platform/ProtectedStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "support/PrivateKeyring.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"

using namespace std::chrono_literals;
using Status = CProtectedStore::Status;
using vel::test::PrivateKeyring;
using vel::test::PrivateSessionBus;
using vel::test::TempHome;

namespace {

// Every call of a store without a keyring behind it: Unavailable, and a Get clears its output.
void ExpectUnavailableEverywhere(const CProtectedStore& store)
{
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_EQ(store.Put(L"LOGIN", L"Pass", L"geheim"), Status::Unavailable);
    // Starts non-empty so that the IsEmpty check below proves Get cleared it; an untouched empty
    // string would pass as well.
    CString secret = L"left from before";
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Unavailable);
    EXPECT_TRUE(secret.IsEmpty());
    EXPECT_EQ(store.Delete(L"LOGIN", L"Pass"), Status::Unavailable);
}

class ProtectedStoreTest : public testing::Test
{
protected:
    TempHome home;
    CProtectedStore store{3s};
};

// DISPLAY is unset because D-Bus autolaunch can use an X display to find or start a session bus.
TEST_F(ProtectedStoreTest, WithoutASessionBusNothingIsStoredAnywhere)
{
    // TempHome has removed the bus address and given a runtime folder without a bus socket.
    home.Environment().Unset("DISPLAY");
    ExpectUnavailableEverywhere(store);
    EXPECT_TRUE(home.FilesInHome().empty()) << "a secret must never fall back to a file";
}

// Every test here that reaches a bus uses the process's shared test bus (see PrivateSessionBus)
// and, where it needs one, a keyring of its own in its own home.
class BusTest : public ProtectedStoreTest
{
protected:
    // GTEST_SKIP returns from SetUp, so Publish is not reached and the test body does not run. The
    // store member is already constructed when the bus is published, so these tests also rely on
    // it finding a bus that appears after its construction.
    void SetUp() override
    {
        if (!PrivateKeyring::IsInstalled() || !PrivateSessionBus::IsInstalled()) {
            GTEST_SKIP() << "gnome-keyring-daemon (package gnome-keyring) and dbus-daemon, dbus-send (package dbus) "
                            "are needed for a real Secret Service";
        }
        PrivateSessionBus::Shared().Publish(home.Environment());
    }
    // Ends the keyring while the home still exists. After a skip or in a test without a keyring
    // the optional is empty and reset does nothing.
    void TearDown() override { keyring.reset(); }

    void StartKeyring() { keyring.emplace(PrivateSessionBus::Shared()); }

    std::optional<PrivateKeyring> keyring;
};

TEST_F(BusTest, ABusWithoutSecretServiceIsUnavailableAtOnce)
{
    auto started = std::chrono::steady_clock::now();
    ExpectUnavailableEverywhere(store);
    // The helper makes four store calls, and together they must stay below the 3s that a single
    // call may wait, so even one full timeout fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "no call should wait for its timeout";
    EXPECT_TRUE(home.FilesInHome().empty());
}

TEST_F(BusTest, PutGetDeleteRoundTrip)
{
    StartKeyring();
    EXPECT_TRUE(store.IsAvailable());
    CString secret;
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::NotFound);

    ASSERT_EQ(store.Put(L"LOGIN", L"Pass", L"Pässwört €1"), Status::Ok);
    ASSERT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"Pässwört €1");

    // A second Put replaces the value: one Delete below is enough to make the next Get return
    // NotFound.
    ASSERT_EQ(store.Put(L"LOGIN", L"Pass", L"neu"), Status::Ok);
    ASSERT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"neu");

    EXPECT_EQ(store.Delete(L"LOGIN", L"Pass"), Status::Ok);
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::NotFound);
    EXPECT_TRUE(secret.IsEmpty());
    EXPECT_EQ(store.Delete(L"LOGIN", L"Pass"), Status::NotFound);
}

TEST_F(BusTest, SectionAndNameBothSelectTheEntry)
{
    StartKeyring();
    ASSERT_EQ(store.Put(L"LOGIN", L"Pass", L"login"), Status::Ok);
    ASSERT_EQ(store.Put(L"ProxyConfig", L"Pass", L"proxy section"), Status::Ok);
    ASSERT_EQ(store.Put(L"ProxyConfig", L"Password", L"proxy"), Status::Ok);
    // An empty secret is still an entry: Get must answer Ok for it, not NotFound.
    ASSERT_EQ(store.Put(L"ProxyConfig", L"Empty", L""), Status::Ok);

    CString secret;
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"login");
    EXPECT_EQ(store.Get(L"ProxyConfig", L"Pass", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"proxy section");
    EXPECT_EQ(store.Get(L"ProxyConfig", L"Password", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"proxy");
    EXPECT_EQ(store.Get(L"ProxyConfig", L"Empty", secret), Status::Ok);
    EXPECT_TRUE(secret.IsEmpty());

    EXPECT_EQ(store.Delete(L"ProxyConfig", L"Pass"), Status::Ok);
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Ok) << "another section's entry must stay";
}

TEST_F(BusTest, AKeyringThatStopsIsUnavailableAndIsFoundAgainWhenItReturns)
{
    StartKeyring();
    ASSERT_EQ(store.Put(L"LOGIN", L"Pass", L"kept"), Status::Ok);
    keyring.reset();
    ExpectUnavailableEverywhere(store);

    // The new keyring runs in the same home, so the entry must have outlived the first one's end,
    // and the same store object must reach the new one.
    StartKeyring();
    CString secret;
    EXPECT_EQ(store.Get(L"LOGIN", L"Pass", secret), Status::Ok);
    EXPECT_EQ(secret.Std(), L"kept");
}

TEST_F(BusTest, AKeyringThatDoesNotAnswerCostsOnlyTheTimeout)
{
    StartKeyring();
    CProtectedStore impatient(500ms);
    ASSERT_EQ(impatient.Put(L"LOGIN", L"Pass", L"x"), Status::Ok);
    keyring->Pause();

    // D-Bus itself would wait 25 seconds for each answer; the store gives up after its own timeout.
    auto started = std::chrono::steady_clock::now();
    CString secret;
    EXPECT_EQ(impatient.Get(L"LOGIN", L"Pass", secret), Status::Unavailable);
    EXPECT_EQ(impatient.Put(L"LOGIN", L"Pass", L"y"), Status::Unavailable);
    // Two calls at 500ms each take about 1s; the 10s bound leaves room for a slow machine yet
    // stays under one 25-second D-Bus wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);

    keyring->Resume();
    EXPECT_EQ(impatient.Get(L"LOGIN", L"Pass", secret), Status::Ok);
    // Still the first value: the Put of "y" that reported Unavailable must not have changed the
    // entry.
    EXPECT_EQ(secret.Std(), L"x");
}

}  // namespace
