#pragma once

// A fresh, empty home for one test. The constructor makes a temporary folder and points the
// variables the program's folders come from at it; the destructor restores them and removes the
// folder with everything the test left in it.
//
//   HOME              <root>/home
//   XDG_CONFIG_HOME   <root>/home/.config        (not created: code under test creates it)
//   XDG_DATA_HOME     <root>/home/.local/share   (not created)
//   XDG_STATE_HOME    <root>/home/.local/state   (not created)
//   XDG_CACHE_HOME    <root>/home/.cache         (not created)
//   XDG_RUNTIME_DIR   <root>/runtime             (created, mode 0700, as a session provides it)
//
// DBUS_SESSION_BUS_ADDRESS is unset as well, so that nothing reaches the user's real session
// (keyring, portals); a test that needs a bus starts its own (PrivateSessionBus) and sets the
// variable through Environment().
//
// Typical use: a member of the test fixture, or a local at the top of a TEST.

#include <filesystem>

#include "support/ScopedEnvironment.h"

namespace vel::test {

class TempHome
{
public:
    TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    ~TempHome();

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Home() const { return m_root / "home"; }
    std::filesystem::path ConfigHome() const { return Home() / ".config"; }
    std::filesystem::path DataHome() const { return Home() / ".local" / "share"; }
    std::filesystem::path StateHome() const { return Home() / ".local" / "state"; }
    std::filesystem::path CacheHome() const { return Home() / ".cache"; }
    std::filesystem::path RuntimeDir() const { return m_root / "runtime"; }

    // Further changes that are undone together with the home's own (before the folder goes).
    ScopedEnvironment& Environment() { return m_environment; }

    // Every regular file below Home(), as paths relative to it; for tests that show that
    // something wrote nothing.
    std::vector<std::filesystem::path> FilesInHome() const;

private:
    std::filesystem::path m_root;
    ScopedEnvironment m_environment;
};

// Removes a folder tree even where a test took away the owner's write or search permission.
void RemoveTree(const std::filesystem::path& root);

}  // namespace vel::test
