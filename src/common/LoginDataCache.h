#pragma once

// The cache files of the login-time reference data in the `init` folder: one file per section,
// holding U+FEFF and the section's data as UTF-16LE (no line break, no terminator).
//
// A cache must never be half-used. So:
//   - a file is written as "<name>.part", synced, and renamed over "<name>" (the previous file is
//     kept as "<name>.bak"); a crash leaves the previous cache or none, never a torn one;
//   - beside the version in the profile, each section's key has a check value in the profile
//     section "Initialisierung\StructCheck": the byte count and hash of the file it wrote and
//     the version it was written for. A file that does not match its check value (cut short,
//     changed, written for another version or by another agency sharing the file name, or a
//     crash between the rename and the check) counts as damaged, exactly like a bad byte-order
//     mark or an odd byte count.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/AtomicFile.h"
#include "platform/CString.h"

class CProfile;

class CLoginDataCache
{
public:
    enum class LoadResult
    {
        Loaded,
        CannotOpen,  // missing or unreadable: the error number tells which
        Damaged
    };

    // The points of a write at which a test may stop the writer: those of CAtomicFile::Step,
    // then the check value.
    enum class WriteStep
    {
        PartChunkWritten,  // after each chunk of the ".part" file
        PartSynced,
        BackupKept,
        Renamed,
        CheckStored
    };
    using StepHook = std::function<void(WriteStep)>;

    // Bytes per write call; a larger cache is written in several calls.
    static constexpr std::size_t ChunkBytes = CAtomicFile::ChunkBytes;
    // Section of the check values in the profile.
    static constexpr const wchar_t* CheckSection = L"Initialisierung\\StructCheck";

    CLoginDataCache(CProfile& profile, std::filesystem::path initFolder);

    // Writes `data` as the cache of `key` for `version`. False (with the error number) when the
    // file could not be written; the cache as it was then stays untouched. False with error
    // number 0 when the file was written but the profile did not take its check value.
    bool Store(
        const CString& fileName, const CString& key, const CString& version, std::wstring_view data, int& errorNumber);

    // The data of the cache that `key` stored for `version` (compared without regard to case):
    // the file's first line without the byte-order mark.
    LoadResult Load(const CString& fileName, const CString& key, const CString& version, std::wstring& data,
        int& errorNumber) const;

    // Whether Load would succeed, without keeping the data: lets the login ask the server anew
    // for a damaged section before the answer comes.
    bool IsUsable(const CString& fileName, const CString& key, const CString& version) const;

    // Removes the file and its check value; the next Load finds nothing.
    void Drop(const CString& fileName, const CString& key);

    std::filesystem::path PathOf(const CString& fileName) const;

    void SetStepHook(StepHook hook) { m_stepHook = std::move(hook); }

    // The file format: U+FEFF and the text as UTF-16LE.
    static std::string Encode(std::wstring_view text);
    // Nullopt for bytes that are not such a file (no byte-order mark, odd byte count).
    static std::optional<std::wstring> Decode(std::string_view bytes);

private:
    struct CheckValue
    {
        std::uint64_t byteCount = 0;
        std::uint64_t hash = 0;
        CString version;
    };

    static std::uint64_t Hash(std::string_view bytes);
    static CString FormatCheck(const CheckValue& check);
    static std::optional<CheckValue> ParseCheck(const CString& text);

    void Step(WriteStep step) const;

    CProfile& m_profile;
    std::filesystem::path m_initFolder;
    StepHook m_stepHook;
};
