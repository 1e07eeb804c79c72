#pragma once

class CTestServer;

// The widgets XML of a customer workspace in widget form, with a widget of every kind the
// document knows (browser, grids, tabs with browser and vacancy sub-tabs, terminal and web
// booking masks, a dialog bar, a switched-off fare wizard, a type the program does not know).
// The browser widgets show "widget.php?name=<widget>" (server/data/pages/widget.html), whose
// buttons send the title commands the widgets route.
//
//   GET /vr-scripts/pages/widgets.php   the document (UTF-8), "%TESTSERVER_BASE%" filled
void RegisterWidgetEndpoints(CTestServer& server);
