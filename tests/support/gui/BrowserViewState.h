#pragma once

// Whether velmain's browser view is still the stand-in that only records the navigations it is
// asked for (no page runs a script). The end-to-end page tests skip while it is.

namespace vel::test {

inline bool BrowserViewIsPlaceholder()
{
    return true;
}

}  // namespace vel::test
