/*
 * Keeps the armed faults in a map under one mutex and hands them to requests. Take tries the job
 * key, the path and then the wildcard, and uses up only the fault it returns.
 */
#include "server/FaultSwitch.h"

#include <array>
#include <utility>

namespace {

// Both name lookups read this table; a kind without a row could not be armed by name.
const std::array<std::pair<EFaultKind, const char*>, 5> kKindNames{{
    {EFaultKind::Delay, "delay"},
    {EFaultKind::Status500, "status500"},
    {EFaultKind::TruncatedBody, "truncated"},
    {EFaultKind::GarbageBody, "garbage"},
    {EFaultKind::ConnectionReset, "reset"},
}};

}  // namespace

// Arming a path again replaces its fault, including the requests still left.
void CFaultSwitch::Set(const std::string& path, const SFault& fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[path] = fault;
}

void CFaultSwitch::Clear(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_faults.erase(path);
}

void CFaultSwitch::ClearAll()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<SFault> CFaultSwitch::Take(const std::string& path, const std::string& jobKey)
{
    std::lock_guard lock(m_mutex);
    if (!jobKey.empty()) {
        if (auto fault = TakeExact(jobKey))
            return fault;
    }
    if (auto fault = TakeExact(path))
        return fault;
    return TakeExact(kAnyPath);
}

// Needs m_mutex held by the caller; locking again here would deadlock, as std::mutex is not
// recursive.
std::optional<SFault> CFaultSwitch::TakeExact(const std::string& path)
{
    auto it = m_faults.find(path);
    if (it == m_faults.end())
        return std::nullopt;
    // Copied first, because erasing the entry would invalidate it.
    SFault fault = it->second;
    if (fault.count > 0 && --it->second.count == 0)
        m_faults.erase(it);
    return fault;
}

std::optional<EFaultKind> CFaultSwitch::KindFromName(const std::string& name)
{
    for (const auto& [kind, kindName] : kKindNames) {
        if (name == kindName)
            return kind;
    }
    return std::nullopt;
}

std::string CFaultSwitch::NameOf(EFaultKind kind)
{
    for (const auto& [candidate, kindName] : kKindNames) {
        if (candidate == kind)
            return kindName;
    }
    return "unknown";
}
