/*
 * Turns byte counts into progress lines for the sink, holding each report against the percentage,
 * time and text of the last line sent, which dropped reports leave unchanged.
 */
#include "net/UpdateStatus.h"

#include "common/AppStrings.h"
#include "net/NetStringIds.h"

namespace {

constexpr std::chrono::milliseconds kReadablePace{250};

}  // namespace

CUpdateStatus::CUpdateStatus(Sink sink)
    : m_sink(std::move(sink))
{ }

int CUpdateStatus::Percent(std::uint64_t progress, std::uint64_t progressMax)
{
    if (progress == 0 || progressMax == 0)
        return 0;
    // The division cuts off, so 999 of 1000 bytes is 99 and 100 appears at the full count.
    return static_cast<int>(progress * 100 / progressMax);
}

CString CUpdateStatus::FormatLine(std::uint64_t progress, std::uint64_t progressMax)
{
    CString format;
    LoadAppString(format, IDS_UPDATE_PROGRESS);
    CString line;
    line.Format(format, progress, progressMax, Percent(progress, progressMax));
    return line;
}

void CUpdateStatus::OnProgress(std::uint64_t progress, std::uint64_t progressMax)
{
    if (!m_sink)
        return;
    const int percent = Percent(progress, progressMax);
    const Clock::time_point now = Clock::now();
    // The first report passes, since the last percentage starts at -1.
    if (percent == m_lastPercent && now - m_lastTime < kReadablePace)
        return;
    CString line = FormatLine(progress, progressMax);
    if (line == m_lastLine)
        return;
    m_lastPercent = percent;
    m_lastTime = now;
    m_lastLine = line;
    m_sink(line);
}
