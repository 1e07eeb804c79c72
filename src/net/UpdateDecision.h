#pragma once

// The update decision of the login answer check: whether the login answer's ".update" object
// announces a new program or single data files that this installation should fetch.
//
// ".update.lastversion" and ".update.download" are each read twice. As a flag: true when the
// value is missing, null, true, a non-zero number, an empty text or the text "true"/"1" — that
// is, "nothing new" — and false for false, 0, "false"/"0" or any other text, which the server
// sends when something waits: the new version's name in "lastversion", the download text
// (see net/UpdateInfo.h) in "download". As a text: the string, or empty for any other kind.
//
// The server may add ".update.program_size" (bytes, a number or decimal text) and
// ".update.program_sha256" (hex) for the new program file; without both the program is not
// fetched (see CUpdateDownload). Readers that do not know them are not disturbed.

#include <json/json.h>

#include <filesystem>
#include <optional>

#include "net/UpdateInfo.h"
#include "platform/CString.h"

class CUpdateDecision
{
public:
    struct SSurroundings
    {
        bool blocked = false;            // "noupdate.init" in the current folder
        bool controlFileExists = false;  // "isOK.txt" in the update folder: a program waits for the starter
        // The program's folder takes new files: false in an install that the system's package
        // manager owns, whose updates come with its packages.
        bool programFolderWritable = true;
    };

    static SSurroundings LookAround(const std::filesystem::path& updateFolder, const std::filesystem::path& programFolder);

    static bool ReadFlag(const Json::Value& answer, const char* key);
    static CString ReadText(const Json::Value& answer, const char* key);
    static std::optional<SFileCheck> ReadProgramCheck(const Json::Value& answer);

    // Writes the decision's lines to the application log; an order when the download is to start.
    // The caller then shows AnnouncementText and calls StartUpdateDownload with the order.
    // A program folder that takes no files gets no order: nothing is fetched that the starter
    // could not install.
    static std::optional<SUpdateOrder> Decide(const Json::Value& answer, const SSurroundings& surroundings);
    // Whether the answer announces a new program or new files at all ("lastversion" or
    // "download" not "nothing new").
    static bool AnnouncesUpdate(const Json::Value& answer);
    // What was announced, to tell a new announcement from one the agent was told of: the new
    // version and the download text.
    static CString AnnouncementKey(const Json::Value& answer);

    // String 4444 with the application's name.
    static CString AnnouncementText();
    // The text for an install whose updates come with the system's packages.
    static CString SystemPackagesText();
};
