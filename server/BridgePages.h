#pragma once

class CTestServer;

// Pages under /bridge/ that exercise the browser views' page bridge: title commands, the
// result function (also one whose script comes late), window.external, the page functions the
// program calls, new windows, links for the system browser, a form post echo and a page that
// closes itself.
void RegisterBridgePagesEndpoints(CTestServer& server);
