/*
 * Turns the "update" object of the login answer into a logged decision and, when something is to
 * be fetched, into the order for the download. LookAround collects the facts about the
 * installation first; Decide takes them as given and combines them with the answer. The readers
 * test the kind of a JSON value before converting it, so a missing or oddly typed value leads to a
 * defined result. The flags read the other way round than one may expect: true means that nothing
 * is new.
 */
#include "net/UpdateDecision.h"

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "net/NetStringIds.h"
#include "common/TextHelpers.h"
#include "net/UpdateDownload.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace {

constexpr const char* kBlockFile = "noupdate.init";

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

// Tests each level before indexing it and returns null when the path does not lead to the key. The
// pointer leads into answer, so it is usable only while answer lives and stays unchanged.
const Json::Value* UpdateMember(const Json::Value& answer, const char* key)
{
    if (!answer.isObject() || !answer.isMember("update"))
        return nullptr;
    const Json::Value& update = answer["update"];
    if (!update.isObject() || !update.isMember(key))
        return nullptr;
    return &update[key];
}

// A marker file that opens: a FIFO under its name is none and is not waited on.
bool MarkerFileOpens(const std::filesystem::path& path)
{
    return CanOpenForReading(CString(Utf8ToWide(path.string())));
}

}  // namespace

CUpdateDecision::SSurroundings CUpdateDecision::LookAround(
    const std::filesystem::path& updateFolder, const std::filesystem::path& programFolder)
{
    SSurroundings surroundings;
    surroundings.programFolderWritable = KnownFolders::ProgramFolderTakesFiles(programFolder);
    surroundings.blocked = MarkerFileOpens(kBlockFile);
    // An empty update folder is ruled out first: joined with the file name it would give a
    // relative path and find a file in the current folder.
    surroundings.controlFileExists =
        !updateFolder.empty() && MarkerFileOpens(updateFolder / CUpdateDownload::ControlFileName);
    return surroundings;
}

bool CUpdateDecision::ReadFlag(const Json::Value& answer, const char* key)
{
    // A "lastversion" of "4.2" is none of the accepted texts and gives false, so a new version
    // waits; a missing key gives true.
    const Json::Value* value = UpdateMember(answer, key);
    if (value == nullptr || value->isNull())
        return true;
    if (value->isBool())
        return value->asBool();
    if (value->isNumeric())
        return value->asDouble() != 0;
    if (value->isString()) {
        const std::string text = value->asString();
        if (text.empty() || text == "true" || text == "1")
            return true;
        return false;
    }
    return false;  // an object or a list: something the server announces
}

CString CUpdateDecision::ReadText(const Json::Value& answer, const char* key)
{
    const Json::Value* value = UpdateMember(answer, key);
    CString text;
    if (value != nullptr && value->isString())
        Utf8ToCString(value->asCString(), text);
    return text;
}

std::optional<SFileCheck> CUpdateDecision::ReadProgramCheck(const Json::Value& answer)
{
    const Json::Value* size = UpdateMember(answer, "program_size");
    CString sizeText;
    // A number becomes decimal text so that both forms reach FromTexts alike. A negative or
    // fractional number fails this test, and ReadText then gives an empty text for it.
    if (size != nullptr && size->isUInt64())
        sizeText.Format(L"%llu", size->asUInt64());
    else
        sizeText = ReadText(answer, "program_size");
    return SFileCheck::FromTexts(sizeText, ReadText(answer, "program_sha256"));
}

std::optional<SUpdateOrder> CUpdateDecision::Decide(const Json::Value& answer, const SSurroundings& surroundings)
{
    const bool lastVersion = ReadFlag(answer, "lastversion");
    const bool noDownload = ReadFlag(answer, "download");
    // The block ends the decision whatever the answer says; the lines below still log what was on
    // offer.
    if ((lastVersion && noDownload) || surroundings.blocked) {
        Log(lastVersion ? L"Es liegt keine neue Version vor" : L"Es liegt eine neue Version vor");
        Log(noDownload ? L"Es liegen keine einzell Dateien zum Download bereit"
                       : L"Es liegen neue einzell Dateien zum Download bereit");
        if (surroundings.blocked)
            Log(L"Der Updatemechanismus wurde über Steuerdatei gesperrt \"noupdate.init\"");
        return std::nullopt;
    }
    CString line;
    line.Format(L"Version %s ist verfügbar", ReadText(answer, "lastversion"));
    Log(line);
    if (surroundings.controlFileExists)
        Log(L"Steuerdatei für erfolgreichen download von Velmora update vorhanden, erneuter download wird unterbunden");
    // The control file marks a downloaded program that still waits, so just single files can be
    // due then. With "lastversion" as "4.2" and no "download" the order text is "1|"; once the
    // control file exists, the same answer ends below without an order.
    const bool programDue = !surroundings.controlFileExists && !lastVersion;
    if (!programDue && noDownload) {
        Log(L"Updatemechanismus durch vorherigen Fehler übersprungen!");
        return std::nullopt;
    }
    // Tested after the log lines above, so the log names the new version even when the folder
    // cannot take it.
    if (!surroundings.programFolderWritable) {
        Log(L"Das Update wird nicht geladen: der Programmordner nimmt keine Dateien an (Installation der "
            L"Paketverwaltung des Systems, Updates kommen mit ihren Paketen)");
        return std::nullopt;
    }
    SUpdateOrder order;
    order.updateInfo.Format(L"%d|%s", programDue ? 1 : 0, ReadText(answer, "download"));
    order.programCheck = ReadProgramCheck(answer);
    return order;
}

bool CUpdateDecision::AnnouncesUpdate(const Json::Value& answer)
{
    // Leaves out the surroundings, so this can be true where Decide gives no order, as in a
    // blocked installation.
    return !(ReadFlag(answer, "lastversion") && ReadFlag(answer, "download"));
}

CString CUpdateDecision::AnnouncementKey(const Json::Value& answer)
{
    // A value that is no text adds an empty part: version "4.2" without a download text gives
    // "4.2|".
    return ReadText(answer, "lastversion") + L"|" + ReadText(answer, "download");
}

CString CUpdateDecision::SystemPackagesText()
{
    CString text;
    LoadAppString(text, IDS_UPDATE_BY_SYSTEM_PACKAGES);
    return text;
}

CString CUpdateDecision::AnnouncementText()
{
    CString text;
    LoadAppString(text, IDS_UPDATE_AVAILABLE);
    return text;
}
