#pragma once

#include <memory>

class CSearchEndpoints;
class CTestServer;

// Kill rules on the search script:
//
//   GET /vr-scripts/api/search.php?...&action=40&...&agent=<agency>&killdata=<type>;<von>;<bis>;<margin>;<code>
//       with the program's Basic credential: "KILL-OK"; "ERROR:0403" without it;
//       "ERROR:0400" when the kill data is not five ';'-separated numbers
//
// The request log shows every kill request like any other request. Every other request on
// the path goes on to the search endpoints.
void RegisterKillRuleEndpoints(CTestServer& server, std::shared_ptr<CSearchEndpoints> search);
