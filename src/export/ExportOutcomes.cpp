/*
 * Keeps one process-wide table of callbacks and calls them when an export ends. Listen adds an
 * entry and returns the handle that owns it; destroying, resetting or overwriting the handle
 * removes the entry.
 */
#include "export/ExportOutcomes.h"

#include <map>
#include <memory>
#include <vector>

namespace {

struct SListeners
{
    // Ids start at 1 because 0 marks a handle without a registration.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::shared_ptr<CExportOutcomes::Listener>> listeners;
};

// UI thread only, like the export road that tells.
SListeners& Listeners()
{
    static SListeners listeners;
    return listeners;
}

}  // namespace

CExportOutcomes::CListening::CListening(CListening&& other) noexcept
    : m_id(other.m_id)
{
    // The source must give up the id, or its destructor would end the registration just moved.
    other.m_id = 0;
}

CExportOutcomes::CListening& CExportOutcomes::CListening::operator=(CListening&& other) noexcept
{
    if (this != &other) {
        // The handle's own registration ends first; otherwise its entry would stay in the table
        // with no owner.
        Reset();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void CExportOutcomes::CListening::Reset()
{
    if (m_id != 0)
        Listeners().listeners.erase(m_id);
    m_id = 0;
}

CExportOutcomes::CListening CExportOutcomes::Listen(Listener listener)
{
    SListeners& all = Listeners();
    const std::uint64_t id = all.nextId++;
    all.listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return CListening(id);
}

void CExportOutcomes::Tell(HWND bar, bool delivered)
{
    // A listener may end its own or another registration while it runs (its window closes).
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> current(
        Listeners().listeners.begin(), Listeners().listeners.end());
    for (const auto& [id, listener] : current) {
        // The copied shared pointer keeps a running callback alive if it removes itself, and this
        // check skips those removed since the copy. Listeners added during the round wait for the
        // next Tell.
        if (Listeners().listeners.count(id) != 0)
            (*listener)(bar, delivered);
    }
}
