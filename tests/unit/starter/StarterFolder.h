#pragma once

// A program folder for the starter's tests: velmain, the update folder as velmain's download
// leaves it, and small scripts that stand in for velmain. A stand-in writes, when it runs,
// "ran.txt" in its current folder: its name ("old", "new"), that folder, and its arguments, one
// a line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/PosixFile.h"
#include "starter/UpdateInstaller.h"
#include "support/Patience.h"
#include "support/TestFiles.h"

namespace vel::test {

class StarterFolder
{
public:
    explicit StarterFolder(std::filesystem::path folder)
        : m_folder(std::move(folder))
    {
        std::filesystem::create_directories(UpdateFolder());
    }

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path Program() const { return m_folder / "velmain"; }
    std::filesystem::path NewProgram() const { return m_folder / "velmain.new"; }
    std::filesystem::path Backup() const { return m_folder / "velmain.bak"; }
    std::filesystem::path UpdateFolder() const { return m_folder / "update"; }
    std::filesystem::path Staged() const { return UpdateFolder() / "Velmain.ex"; }
    std::filesystem::path ControlFile() const { return UpdateFolder() / "isOK.txt"; }
    std::filesystem::path RanFile() const { return m_folder / "ran.txt"; }

    CUpdateInstaller::SLocations Locations() const { return {m_folder, UpdateFolder()}; }

    // A stand-in for velmain named `name`; `paddingBytes` of comment make it span several
    // copy chunks.
    static std::string Script(const std::string& name, std::size_t paddingBytes = 0)
    {
        std::string script = "#!/bin/sh\n"
                             "{ echo " +
            name +
            "; pwd; for argument in \"$@\"; do echo \"$argument\"; done; } > ran.part\n"
            "mv ran.part ran.txt\n"
            "exit 0\n";
        while (paddingBytes > 0) {
            const std::size_t line = std::min<std::size_t>(paddingBytes, 100);
            script += "#" + std::string(line - 1, 'x') + "\n";
            paddingBytes -= line;
        }
        return script;
    }

    static void Write(const std::filesystem::path& file, const std::string& content, unsigned mode = 0755)
    {
        WriteFileBytes(file, content);
        ::chmod(file.c_str(), mode);
    }

    static std::optional<std::string> Read(const std::filesystem::path& file) { return ReadAllBytes(file); }

    static bool Exists(const std::filesystem::path& path)
    {
        struct stat info
        { };
        return ::lstat(path.c_str(), &info) == 0;
    }

    // What velmain's download leaves: the new program and, with it, the control file.
    void StageUpdate(const std::string& program) const
    {
        Write(Staged(), program);
        Write(ControlFile(), "Velmora Steuerdatei - Bitte nicht l\xf6schen!\r\n", 0644);
    }

    // The lines of "ran.txt" once a stand-in has written it; nothing when none ran in time.
    std::optional<std::string> WaitForRun(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        std::optional<std::string> ran;
        vel::test::PollUntil([&] { return (ran = Read(RanFile())).has_value(); }, timeout);
        return ran;
    }

    // What "ran.txt" holds when the stand-in `name` ran here with `arguments`.
    std::string RunRecord(const std::string& name, std::initializer_list<std::string> arguments = {}) const
    {
        std::string record = name + "\n" + std::filesystem::canonical(m_folder).string() + "\n";
        for (const std::string& argument : arguments)
            record += argument + "\n";
        return record;
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace vel::test
