/*
 * Decides which reservation clients are present by testing whether their files open in the maker
 * and data folders. The installed-clients word is built from the result with one bit per client,
 * so bosys alone gives 0x1.
 */
#include "common/ExportClientDetection.h"

#include "common/AppPaths.h"
#include "common/IniReaders.h"

namespace {

bool FileInFolderOpens(bool folderFound, const CString& folder, const wchar_t* name)
{
    // The flag is tested first, so no path is built from a folder that was not found.
    return folderFound && CanOpenForReading(folder + name);
}

}  // namespace

DWORD CExportClientDetection::SClients::InstalledClientsWord() const
{
    return (bosys ? BosysClient : 0) | (synccess ? SynccessClient : 0);
}

CExportClientDetection::SClients CExportClientDetection::Detect()
{
    SClients clients;
    CString maker;
    CString data;
    const bool makerFound = CAppPaths::GetMakerFolder(maker, true);
    const bool dataFound = CAppPaths::GetDataFolder(data, false);
    clients.bosys = FileInFolderOpens(makerFound, maker, L"bosys_control.ini");
    clients.sabrePortFile = FileInFolderOpens(dataFound, data, L"sabre_port.ini");
    clients.sabreHolidaysPortFile = FileInFolderOpens(dataFound, data, L"sabreholidays_port.ini");
    return clients;
}
