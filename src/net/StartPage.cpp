/*
 * Finds or makes the local page that a browser view opens at start and hands back its address as a
 * file URL. An installed page that can be read wins; otherwise the welcome text is escaped,
 * wrapped in HTML and written to the generated folder anew. An empty result means that no
 * installed page was readable and the generated one had no folder or could not be written.
 */
#include "net/StartPage.h"

#include <unistd.h>

#include "common/AtomicFile.h"
#include "platform/CodePage.h"

namespace {

CString EscapedHtml(const CString& text)
{
    CString escaped = text;
    // The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.Replace(L"&", L"&amp;");
    escaped.Replace(L"<", L"&lt;");
    escaped.Replace(L">", L"&gt;");
    return escaped;
}

bool IsReadableFile(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), R_OK) == 0;
}

}  // namespace

CString CStartPage::Locate(
    const std::filesystem::path& currentFolder, const std::filesystem::path& generatedFolder, const CString& welcome)
{
    const std::filesystem::path installed = currentFolder / "html" / FileName;
    // Without the test for an empty folder, "html/velmostart.html" would be looked up relative to
    // the working directory.
    if (!currentFolder.empty() && IsReadableFile(installed))
        return FileUrl(std::filesystem::absolute(installed));
    if (generatedFolder.empty())
        return {};
    const std::filesystem::path generated = generatedFolder / FileName;
    int errorNumber = 0;
    CAtomicFile::Options options;
    options.keepBackup = false;
    if (!CAtomicFile::Write(generated, GeneratedPage(welcome), options, errorNumber))
        return {};
    return FileUrl(generated);
}

std::string CStartPage::GeneratedPage(const CString& welcome)
{
    return "<html><head><meta charset=\"utf-8\"></head><body text=\"#FFFFFF\" bgcolor=\"#333399\"><center><h1>" +
        WideToUtf8(EscapedHtml(welcome).Std()) + "</h1></center></body></html>";
}

CString CStartPage::FileUrl(const std::filesystem::path& file)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken unsigned so that the shift below gives an index from 0 to 15; a space (0x20)
    // becomes "%20" and a UTF-8 "ü" (C3 BC) becomes "%C3%BC".
    for (const unsigned char ch : file.string()) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
        if (plain) {
            url += static_cast<char>(ch);
        } else {
            url += '%';
            url += kHex[ch >> 4];
            url += kHex[ch & 0xF];
        }
    }
    return CString(Utf8ToWide(url));
}
