#pragma once

// The loaded booking-view plug-ins of the process: plugins/BookingView/<name>.so beside the
// program, loaded on first use and kept until the process ends (a plug-in's windows and the
// toolkit's tables point into its code). Loading binds the ten exports by name and calls none of
// them: an export the library lacks stays null and only the operations that use it do nothing
// (SendViewCommand answers NoView). A library that cannot be loaded gives an all-null table and
// a reason; a failed load is not remembered, so the next request tries again.
//
// Before the first load of a library the plug-in probe tries it in a process of its own
// (shell/PluginProbe.h): a library that ends the probe by a crash, an abort or an exit code is
// refused (NotLoadable) and never loaded into this process.
//
// velmain itself loads no plug-in: its placeholder runs the view in the booking-view host
// (shell/PluginHostProcess.h), which binds the exports with BindExports. For velmain the map
// keeps what it learnt of a library for the session instead: the host program, how long a host
// may take to get ready, and the libraries refused (a host that died, gave up or hung before it
// was ready), which stay refused until the program ends.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "shell/BookingViewAbi.h"

// The exports of one plug-in in binding order; each null when the library lacks it.
struct BookingViewExports
{
    PFN_GetViewTitle GetViewTitle = nullptr;
    PFN_GetViewGUID GetViewGUID = nullptr;
    PFN_OpenViewIconHandle OpenViewIconHandle = nullptr;
    PFN_CloseViewIconHandle CloseViewIconHandle = nullptr;
    PFN_NewBookingView NewBookingView = nullptr;
    PFN_SendPcidssViewCommand SendPcidssViewCommand = nullptr;
    PFN_GetViewHandle GetViewHandle = nullptr;
    PFN_SetViewActiv SetViewActiv = nullptr;
    PFN_EnableDebugMode EnableDebugMode = nullptr;
    PFN_HandleKeyStrokes HandleKeyStrokes = nullptr;

    bool IsEmpty() const;
};

class CBookingViewPluginCache
{
public:
    enum class EStatus
    {
        Loaded,
        NotFound,     // no such file
        NotLoadable,  // the loader refused it (dependencies, format, symbols)
    };

    struct SLoadResult
    {
        BookingViewExports exports;
        EStatus status = EStatus::NotFound;
        std::string reason;                // the loader's or the check's text, for the log
        std::vector<std::string> missing;  // exports the library lacks (Loaded only)
    };

    static CBookingViewPluginCache& Instance();

    // The folder the plug-ins are loaded from; <program folder>/plugins/BookingView by default.
    void SetFolder(const std::filesystem::path& folder) { m_folder = folder; }
    // The probe program; velmora-plugin-probe in the helper folder by default.
    void SetProbeProgram(const std::filesystem::path& program) { m_probeProgram = program; }
    std::filesystem::path LibraryPath(const CString& name) const;

    // The named plug-in's exports, loading it when needed. Every outcome but a library already
    // loaded is written to the application log.
    SLoadResult Load(const CString& name);
    // Forgets every loaded library (the code stays mapped until the process ends).
    void UnloadAll();
    bool IsLoaded(const CString& name) const { return m_modules.count(name.Std()) != 0; }

    ~CBookingViewPluginCache() { UnloadAll(); }

    // The ten exports of a loaded module, by name; the names it lacks in `missing`.
    static SLoadResult BindExports(void* module);

    // The booking-view host; velmora-plugin-host in the helper folder by default.
    void SetHostProgram(const std::filesystem::path& program) { m_hostProgram = program; }
    const std::filesystem::path& HostProgram() const { return m_hostProgram; }
    // How long a host may take from its start to its view; 30 s by default.
    void SetStartPatience(std::chrono::milliseconds patience) { m_startPatience = patience; }
    std::chrono::milliseconds StartPatience() const { return m_startPatience; }
    // Refuses the library for the rest of the session; the first reason is kept.
    void Refuse(const CString& name, const std::string& reason) { m_refused.emplace(name.Std(), reason); }
    // Why the library is refused; nothing when it is not.
    std::optional<std::string> Refusal(const CString& name) const;
    // Forgets the refusals (a test's new session).
    void ForgetRefusals() { m_refused.clear(); }

private:
    CBookingViewPluginCache();
    bool PassesProbe(const CString& name, const std::filesystem::path& path, SLoadResult& result) const;

    std::filesystem::path m_folder;
    std::filesystem::path m_probeProgram;
    std::map<std::wstring, void*> m_modules;
    std::filesystem::path m_hostProgram;
    std::chrono::milliseconds m_startPatience = std::chrono::seconds(30);
    std::map<std::wstring, std::string> m_refused;
};
