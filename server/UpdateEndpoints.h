#pragma once

#include <json/json.h>

#include <string>

class CTestServer;

// The program update: the new program file behind URL id 52 and the single
// data files that the update announcement lists, from the fixtures in
// "update/" of the data folder.
//
//   GET /vr-scripts/autoupdate/index.php?SID=<sid>   the program file (403 without SID)
//   GET /vr-scripts/autoupdate/index.php?job=announce
//                                                    the announcement (below) as JSON
//   GET /vr-scripts/autoupdate/files/<name>          a single data file of "update/files/"
void RegisterUpdateEndpoints(CTestServer& server);

// The ".update" object of a login answer that announces the fixtures: a new
// version ("lastversion" = its name), the download text with two single files
// (each item "<address>#<folder>#<name>#<size>#<sha256>") and, beside the
// Part's two keys, "program_size" and "program_sha256" of the program file.
Json::Value BuildUpdateAnnouncement(const CTestServer& server);

// Lower-case hex SHA-256 of `bytes`.
std::string Sha256Hex(const std::string& bytes);
