#pragma once

// The progress line of the update download for pane 2 of the main window's status bar:
// "Update Download: <done> von <total> (<percent>% fertig)" (string 4731). The transfer reports
// far more often than anyone can read, so a line goes out only when its percentage changed or
// a quarter second has passed, and never the same line twice.

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/CString.h"

class CUpdateStatus
{
public:
    using Clock = std::chrono::steady_clock;
    // Receives each line, on the download thread; it must copy what it keeps.
    using Sink = std::function<void(const CString& line)>;

    explicit CUpdateStatus(Sink sink);

    void OnProgress(std::uint64_t progress, std::uint64_t progressMax);
    // Percent of `progress` in `progressMax`, 0 when either is 0.
    static int Percent(std::uint64_t progress, std::uint64_t progressMax);
    static CString FormatLine(std::uint64_t progress, std::uint64_t progressMax);

private:
    Sink m_sink;
    CString m_lastLine;
    int m_lastPercent = -1;
    Clock::time_point m_lastTime{};
};
