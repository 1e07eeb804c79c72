/*
 * Adds the starter's header and entries to the shared log, and stays silent for the rest of the
 * object's life once an append has failed.
 */
#include "starter/StarterLog.h"

#include <array>
#include <ctime>
#include <string>

#include "platform/CodePage.h"

namespace {

std::string FormatTime(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%d.%m.%Y %H:%M", &local);
    return std::string(text.data(), length);
}

}  // namespace

// Members are initialised in the order of their declaration, so m_paths and m_clock are ready when
// m_log is built from them; moving them below m_log would break this.
CStarterLog::CStarterLog(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); }))
    , m_log(std::make_unique<CApplicationLog>(m_paths, m_clock))
{
    m_log->SetVersion(L"StartApp");
}

bool CStarterLog::WriteHeader(const CString& productName)
{
    if (m_off)
        return false;
    const std::string header = "\n\n=================[ " + WideToUtf8(productName.Std()) + " start - " +
        FormatTime(m_clock()) + " ]=================\n";
    m_off = !m_log->Append(header);
    return !m_off;
}

bool CStarterLog::Write(const CString& text, int errorNumber)
{
    if (m_off)
        return false;
    m_off = !m_log->Write(text, errorNumber);
    return !m_off;
}
