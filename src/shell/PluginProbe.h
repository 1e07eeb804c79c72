#pragma once

// Runs the plug-in probe (velmora-plugin-probe in the helper folder: beside the program in the
// build tree, libexec/velmora in an install) on one library and waits for
// its verdict, so that a plug-in that crashes or aborts when it is loaded, asked its view type or
// makes its view ends the probe and not velmain. A probe that outlasts the wait is ended and
// counts as failed.

#include <chrono>
#include <filesystem>
#include <string>

class CPluginProbe
{
public:
    enum class EVerdict
    {
        Passed,
        LoaderRefused,  // the library does not load; the loader's text is the host's to get
        Failed,         // the probe died, ended with another code or outlasted the wait
        NoProbe,        // no probe program to run
    };

    struct SOutcome
    {
        EVerdict verdict = EVerdict::NoProbe;
        std::string text;  // how the probe ended, for the log
    };

    explicit CPluginProbe(std::filesystem::path program, std::chrono::milliseconds wait = std::chrono::seconds(30));

    static std::filesystem::path DefaultProgram();

    SOutcome Run(const std::filesystem::path& library) const;

private:
    std::filesystem::path m_program;
    std::chrono::milliseconds m_wait;
};
