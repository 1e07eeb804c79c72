#pragma once

class CTestServer;

// The desk exchange script (the search packages colleagues provided through the desk
// application), with the program's Basic credential ("ERROR: 403" without it):
//
//   GET /orvado/spectr/send_packages_spectrane.php?action=offerlist&GetUserID=<id>
//       -> [{"OfferID":"<dec>","PackageType":..,"Username":..,"Bezeichner":..}, ...]
//   GET ...?action=getoffer&GetUserID=<id>&OfferID=<id>
//       -> the package's search members ("port", "participants", "stars", ...)
//   GET ...?action=removeoffers&GetUserID=<id>
//       -> "OK"; the user's list is empty afterwards (until the server restarts; with a state
//          folder, CStateStore "desk", for good)
//
// Every user starts with three packages: 1101 "Mallorca Juni" (a package search to Palma that
// the form takes whole and that finds offers of the search world: three persons in an
// apartment, from Cologne, seven days in June, at most 2500), 1102 "Kreta Hotels" (its room type and start date do not read) and
// 1103 "Defekt" (an answer that is no JSON). User 666 gets "ERROR: unknown user" for every
// action; an unknown offer id gets "ERROR: no such offer".
void RegisterDeskExchangeEndpoints(CTestServer& server);
