#pragma once

// Who waits for the end of an export: a window that started one (the offer frame) stays open
// until the record was handed over, and takes another try when the export failed. The export
// road of a search bar tells every listener, on the UI thread, when an export of that bar ended.

#include <cstdint>
#include <functional>

#include "platform/WinTypes.h"

class CExportOutcomes
{
public:
    using Listener = std::function<void(HWND bar, bool delivered)>;

    // One listener's registration; ends when it goes away or is reset (also inside its call).
    class CListening
    {
    public:
        CListening() = default;
        ~CListening() { Reset(); }
        CListening(CListening&& other) noexcept;
        CListening& operator=(CListening&& other) noexcept;
        CListening(const CListening&) = delete;
        CListening& operator=(const CListening&) = delete;

        void Reset();
        bool IsActive() const { return m_id != 0; }

    private:
        friend class CExportOutcomes;
        explicit CListening(std::uint64_t id)
            : m_id(id)
        { }
        std::uint64_t m_id = 0;
    };

    [[nodiscard]] static CListening Listen(Listener listener);
    // The export of `bar` ended: its record reached the target (`delivered`), or it failed.
    static void Tell(HWND bar, bool delivered);
};
