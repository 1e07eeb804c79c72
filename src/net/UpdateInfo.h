#pragma once

// What one update download is to do: the update text that the login answer's decision builds,
// "<flag>|<download text>", with the program file's announced size and checksum.
//
// Fields of the update text, by index ("|"-separated):
//   0   "1" = download the new program file
//   1   update level; "ND" = no single data
//   2   not used
//   3   folder moves: "NULL", empty, or "§"-separated items "<folder>#<sub-folder>"
//   4+  single files "<address>#<folder>#<name>", or "NULL"; an item may go on with
//       "#<size>#<sha256>", which the download then checks (readers that know only the three
//       first parts ignore them)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"

struct SFileCheck
{
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits

    // "<size>" and "<sha256>" as texts; nothing unless both are well-formed.
    static std::optional<SFileCheck> FromTexts(const CString& size, const CString& sha256);
};

struct SFolderMove
{
    CString folder;
    CString subFolder;
};

struct SSingleFile
{
    int number = 0;  // the field index plus one, as the log counts it
    CString address;
    CString folder;
    CString name;
    std::optional<SFileCheck> check;
    bool wellFormed = false;  // address, folder and name present
};

struct SUpdateOrder
{
    CString updateInfo;  // "%d|%s"
    std::optional<SFileCheck> programCheck;
};

class CUpdateInfo
{
public:
    explicit CUpdateInfo(const CString& updateInfo);

    bool DownloadsProgram() const { return Field(0) == CString(L"1"); }
    CString Level() const { return Field(1); }
    bool HasSingleData() const { return Level() != CString(L"ND"); }
    // Nothing but the program: "1|ND" or "1|".
    bool IsProgramOnly() const;
    std::vector<SFolderMove> FolderMoves() const;
    // Every file field from index 4 on; "NULL" fields are left out but keep their numbers.
    std::vector<SSingleFile> SingleFiles() const;

    CString Field(std::size_t index) const;

private:
    CString m_text;
    std::vector<CString> m_fields;
};
