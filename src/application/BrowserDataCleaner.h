#pragma once

// The browser-data cleaner as the application object reaches it: it removes what the embedded
// browser views keep of the program's own servers (caches, storage), leaving cookies alone.
// The wx application installs the WebKit implementation (COfferViewApp::SetBrowserDataCleaner).

class IBrowserDataCleaner
{
public:
    virtual ~IBrowserDataCleaner() = default;

    // Starts one run and returns at once; the run writes its summary to the application log.
    // False, and nothing started, while the previous run is still going.
    virtual bool StartRun() = 0;
};
