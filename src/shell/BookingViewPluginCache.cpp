/*
 * Turns a plug-in name into a table of callable functions. Load looks in the map of open modules
 * first; on a miss it checks the file, has the probe try it in another process, opens it here and
 * binds its exports. The map holds just the module handle, so the table is bound anew on each
 * call. Refusals live in a separate map that Load does not read; a caller asks Refusal for them.
 */
#include "shell/BookingViewPluginCache.h"

#include <dlfcn.h>

#include "common/ApplicationLog.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "shell/PluginProbe.h"

namespace {

template <typename F> void BindOne(void* module, const char* name, F& target, std::vector<std::string>& missing)
{
    // The loader knows names but no signatures, so the name passed in must belong to the function
    // type of the target field.
    target = reinterpret_cast<F>(dlsym(module, name));
    if (target == nullptr)
        missing.emplace_back(name);
}

CString Wide(const std::string& text)
{
    return CString(Utf8ToWide(text).c_str());
}

}  // namespace

bool BookingViewExports::IsEmpty() const
{
    // One export found is enough to make the table non-empty, so a caller still has to test the
    // pointer it wants to use.
    return GetViewTitle == nullptr && GetViewGUID == nullptr && OpenViewIconHandle == nullptr &&
        CloseViewIconHandle == nullptr && NewBookingView == nullptr && SendPcidssViewCommand == nullptr &&
        GetViewHandle == nullptr && SetViewActiv == nullptr && EnableDebugMode == nullptr &&
        HandleKeyStrokes == nullptr;
}

CBookingViewPluginCache& CBookingViewPluginCache::Instance()
{
    // Built on the first call; its destructor runs at program exit and closes the modules through
    // UnloadAll.
    static CBookingViewPluginCache cache;
    return cache;
}

CBookingViewPluginCache::CBookingViewPluginCache()
    : m_folder(KnownFolders::ModuleFolder() / "plugins" / "BookingView")
    , m_probeProgram(CPluginProbe::DefaultProgram())
    , m_hostProgram(KnownFolders::HelperProgramFolder() / "velmora-plugin-host")
{ }

std::optional<std::string> CBookingViewPluginCache::Refusal(const CString& name) const
{
    if (const auto found = m_refused.find(name.Std()); found != m_refused.end())
        return found->second;
    return std::nullopt;
}

std::filesystem::path CBookingViewPluginCache::LibraryPath(const CString& name) const
{
    return m_folder / (WideToUtf8(name.Std()) + ".so");
}

CBookingViewPluginCache::SLoadResult CBookingViewPluginCache::Load(const CString& name)
{
    // A hit skips the file check, the probe and the log, so replacing the file on disk has no
    // effect on a module that is already open.
    if (const auto found = m_modules.find(name.Std()); found != m_modules.end())
        return BindExports(found->second);

    SLoadResult result;
    const std::filesystem::path path = LibraryPath(name);
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // found too.
    if (!std::filesystem::is_regular_file(path, error)) {
        result.status = EStatus::NotFound;
        result.reason = "no file " + path.string();
        WriteApplicationLog(L"Plug-in \"" + name + L"\" nicht gefunden: " + Wide(result.reason));
        return result;
    }
    // On false the probe step has already written status, reason and log line, so the result is
    // returned as it is.
    if (!PassesProbe(name, path, result))
        return result;
    // Kept mapped for good: the toolkit keeps pointers to the plug-in's windows and tables.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // RTLD_NOW resolves the library's function symbols during dlopen, so an unresolved one ends
    // here and not in the middle of a later call.
    if (module == nullptr) {
        // dlerror clears the message as it returns it, so it is called once and the pointer kept.
        const char* text = dlerror();
        result.status = EStatus::NotLoadable;
        result.reason = text != nullptr ? text : "unknown loader error";
        WriteApplicationLog(L"Plug-in \"" + name + L"\" nicht ladbar: " + Wide(result.reason));
        return result;
    }
    // This replaces the whole result. The status is Loaded even if exports are missing, and the
    // module is remembered all the same.
    result = BindExports(module);
    m_modules.emplace(name.Std(), module);
    CString line = L"Plug-in \"" + name + L"\" geladen: " + Wide(path.string());
    for (const std::string& missing : result.missing)
        line += L"; fehlt: " + Wide(missing);
    WriteApplicationLog(line);
    return result;
}

bool CBookingViewPluginCache::PassesProbe(
    const CString& name, const std::filesystem::path& path, SLoadResult& result) const
{
    const CPluginProbe::SOutcome outcome = CPluginProbe(m_probeProgram).Run(path);
    switch (outcome.verdict) {
    case CPluginProbe::EVerdict::Passed:
    case CPluginProbe::EVerdict::LoaderRefused:  // the load below reports the loader's own text
        return true;
    case CPluginProbe::EVerdict::NoProbe:
        // An installation without the probe still gets its form; the log says it went untried.
        WriteApplicationLog(L"Plug-in \"" + name + L"\" ungeprüft: " + Wide(outcome.text));
        return true;
    case CPluginProbe::EVerdict::Failed:
        // Failed is the one verdict that leads to the refusal below.
        break;
    }
    result.status = EStatus::NotLoadable;
    result.reason = outcome.text;
    WriteApplicationLog(L"Plug-in \"" + name + L"\" abgewiesen: " + Wide(outcome.text));
    return false;
}

CBookingViewPluginCache::SLoadResult CBookingViewPluginCache::BindExports(void* module)
{
    SLoadResult result;
    // A reference into the result, so each call below fills its field in place and appends a name
    // it cannot find to the missing list.
    BookingViewExports& e = result.exports;
    BindOne(module, "GetViewTitle", e.GetViewTitle, result.missing);
    BindOne(module, "GetViewGUID", e.GetViewGUID, result.missing);
    BindOne(module, "OpenViewIconHandle", e.OpenViewIconHandle, result.missing);
    BindOne(module, "CloseViewIconHandle", e.CloseViewIconHandle, result.missing);
    BindOne(module, "NewBookingView", e.NewBookingView, result.missing);
    BindOne(module, "SendPcidssViewCommand", e.SendPcidssViewCommand, result.missing);
    BindOne(module, "GetViewHandle", e.GetViewHandle, result.missing);
    BindOne(module, "SetViewActiv", e.SetViewActiv, result.missing);
    BindOne(module, "EnableDebugMode", e.EnableDebugMode, result.missing);
    BindOne(module, "HandleKeyStrokes", e.HandleKeyStrokes, result.missing);
    // Nothing of the library is called here, GetViewGUID neither: an export it lacks (that one
    // included) disables only the operations that use it.
    result.status = EStatus::Loaded;
    return result;
}

void CBookingViewPluginCache::UnloadAll()
{
    // With RTLD_NODELETE this gives up the handle but leaves the code mapped, so function pointers
    // handed out earlier still point at code. A later Load of the same name runs the probe and
    // dlopen again.
    for (const auto& [name, module] : m_modules)
        dlclose(module);
    m_modules.clear();
}
