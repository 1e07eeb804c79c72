#pragma once

// The versions of the toolkit's libraries as they report them at run time, for the start-up
// diagnostics (COfferViewApp::SetToolkitLibraries): wxWidgets, GTK, WebKitGTK, libsoup.

#include <vector>

#include "application/SystemInfoReport.h"

class CToolkitVersions
{
public:
    static std::vector<SLibraryVersion> Libraries();
};
