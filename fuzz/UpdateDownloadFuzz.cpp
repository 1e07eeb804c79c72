// The update download against answers of any bytes: an HTTPS server on 127.0.0.1 (certificate
// of a CA made at start-up, which the download trusts as its extra CA) answers each download
// with the next answer of the input, raw. The input is "<flags byte><update text>" followed by
// answers, each behind a line "~~~". In the update text "https://own/" stands for the server
// and "@check" for "<size>#<sha256>" of the body of the answer with the check's number
// (counted after the program's answer); flag 1 announces the program with the size and
// checksum of the first answer's body, flag 2 with a wrong checksum. This reaches the update
// text, the folder moves, the transfers with their status, progress line and result, and the
// update level.
// Checked: nothing is written outside the update folder; no ".part" file stays; an executable
// file is the program and holds exactly what was announced; a single file announced with a
// check and written by no other item holds what its check says; the agent gets at most two
// messages; every progress line shows a percentage from 0 to 100, and so does the progress of
// any size.
//   ./build-fuzz/bin/fuzz_UpdateDownloadFuzz -max_total_time=60

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/x509_vfy.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzAnswerServer.h"
#include "FuzzCertificates.h"
#include "FuzzHome.h"
#include "net/UpdateDownload.h"
#include "net/UpdateFolder.h"
#include "net/UpdateInfo.h"
#include "net/UpdateStatus.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

// libcurl reads the distribution's whole CA bundle for every download that adds an extra CA,
// which costs more than everything else in a run. The targets' server is trusted through the
// extra CA alone, so the bundle is left out; every other file loads as it would.
extern "C" int X509_STORE_load_file(X509_STORE* store, const char* file)
{
    using Loader = int (*)(X509_STORE*, const char*);
    static const auto load = reinterpret_cast<Loader>(::dlsym(RTLD_NEXT, "X509_STORE_load_file"));
    if (file != nullptr && std::string_view(file) == "/etc/ssl/certs/ca-certificates.crt")
        return 1;
    return load(store, file);
}

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct STls
{
    SSL_CTX* context = nullptr;
    fs::path caFile;
};

const STls& Tls()
{
    static const STls tls = [] {
        const fuzzcert::KeyPtr caKey = fuzzcert::NewKey();
        const fuzzcert::CertPtr ca = fuzzcert::NewCertificate(caKey.get(), {"Velmora Fuzz CA", ""}, nullptr, nullptr);
        const fuzzcert::KeyPtr key = fuzzcert::NewKey();
        const fuzzcert::CertPtr server =
            fuzzcert::NewCertificate(key.get(), {"127.0.0.1", ""}, ca.get(), caKey.get(), "IP:127.0.0.1,DNS:localhost");
        STls made;
        made.caFile = fuzzhome::Root() / "ca.pem";
        fuzzhome::WriteFile(made.caFile, fuzzcert::PemOf(ca.get()));
        made.context = SSL_CTX_new(TLS_server_method());
        fuzzcert::Require(made.context != nullptr && SSL_CTX_use_certificate(made.context, server.get()) == 1 &&
            SSL_CTX_use_PrivateKey(made.context, key.get()) == 1);
        return made;
    }();
    return tls;
}

CFuzzAnswerServer& Server()
{
    static CFuzzAnswerServer server(Tls().context);
    return server;
}

std::string ServerRoot()
{
    return "https://127.0.0.1:" + std::to_string(Server().Port()) + "/";
}

const fs::path& UpdateFolder()
{
    static const fs::path folder = fuzzhome::Root() / "box" / "program" / "update";
    return folder;
}

std::string Sha256(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// What an answer carries as its body: everything after the head.
std::string BodyOf(const std::string& answer)
{
    const std::size_t head = answer.find("\r\n\r\n");
    return head == std::string::npos ? std::string() : answer.substr(head + 4);
}

SFileCheck CheckOf(const std::string& answer)
{
    const std::string body = BodyOf(answer);
    return SFileCheck{body.size(), Sha256(body)};
}

// The update text with the server's address and the checks put in.
std::string Expanded(std::string_view text, const std::vector<std::string>& answers, bool program)
{
    std::string expanded;
    std::size_t checks = program ? 1 : 0;
    while (!text.empty()) {
        if (text.starts_with("https://own/")) {
            expanded += ServerRoot();
            text.remove_prefix(12);
        } else if (text.starts_with("@check")) {
            const SFileCheck check = checks < answers.size() ? CheckOf(answers[checks]) : SFileCheck{0, Sha256("")};
            ++checks;
            expanded += std::to_string(check.size) + "#" + check.sha256;
            text.remove_prefix(6);
        } else {
            expanded += text.front();
            text.remove_prefix(1);
        }
    }
    return expanded;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Where each well-formed single file lands, with the checks announced for that place (an
// entry without a check counts as an unchecked writer).
std::map<fs::path, std::vector<std::optional<SFileCheck>>> SingleFileTargets(const CUpdateInfo& info)
{
    std::map<fs::path, std::vector<std::optional<SFileCheck>>> targets;
    for (const SSingleFile& file : info.SingleFiles()) {
        const std::optional<CUpdateFolder::PathParts> folder = CUpdateFolder::SafeRelativePath(file.folder);
        const std::optional<std::string> name = CUpdateFolder::SafeFileName(file.name);
        if (!file.wellFormed || !folder || !name)
            continue;
        fs::path relative;
        for (const std::string& part : *folder)
            relative /= part;
        targets[relative / *name].push_back(file.check);
    }
    return targets;
}

void CheckUpdateFolder(const CUpdateInfo& info, const SUpdateOrder& order)
{
    const auto targets = SingleFileTargets(info);
    const bool moved = !info.FolderMoves().empty();
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(UpdateFolder(), error); !error && it != fs::end(it);
         it.increment(error)) {
        const fs::path path = it->path();
        struct stat info
        { };
        Check(::lstat(path.c_str(), &info) == 0);
        // A folder may well be named so (the update text names folders); a file may not.
        if (!S_ISREG(info.st_mode))
            continue;
        Check(!path.filename().string().ends_with(".part"));
        const fs::path relative = fs::relative(path, UpdateFolder());
        if ((info.st_mode & 0111) != 0) {
            Check(order.programCheck && path.filename() == CUpdateDownload::ProgramFileName(false));
            const std::string bytes = ReadBytes(path);
            Check(bytes.size() == order.programCheck->size && Sha256(bytes) == order.programCheck->sha256);
            continue;
        }
        const auto target = targets.find(relative);
        const bool otherWriter =
            relative == CUpdateDownload::ControlFileName || relative == CUpdateDownload::ProgramFileName(false);
        if (moved || otherWriter || target == targets.end() || target->second.size() != 1 || !target->second[0])
            continue;
        const std::string bytes = ReadBytes(path);
        Check(bytes.size() == target->second[0]->size && Sha256(bytes) == target->second[0]->sha256);
    }
}

// The percentage of a progress line: the number in front of the last "%".
std::optional<int> ShownPercent(const CString& line)
{
    const std::wstring& text = line.Std();
    const std::size_t percent = text.rfind(L'%');
    if (percent == std::wstring::npos)
        return std::nullopt;
    std::size_t start = percent;
    while (start > 0 && text[start - 1] >= L'0' && text[start - 1] <= L'9')
        --start;
    if (start == percent)
        return std::nullopt;
    const bool negative = start > 0 && text[start - 1] == L'-';
    const long value = std::wcstol(text.c_str() + start, nullptr, 10);
    return static_cast<int>(negative ? -value : value);
}

void CheckPercent(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return;
    std::uint64_t progress = 0;
    std::uint64_t total = 0;
    std::memcpy(&progress, data + size - 16, sizeof progress);
    std::memcpy(&total, data + size - 8, sizeof total);
    const std::uint64_t done = total == 0 ? progress : progress % (total + (total == UINT64_MAX ? 0 : 1));
    const int percent = CUpdateStatus::Percent(done, total);
    Check(percent >= 0 && percent <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CheckPercent(data, size);
    const std::uint8_t flags = data[0];
    std::vector<std::string> pieces =
        SplitFuzzAnswers(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string text = pieces.front();
    pieces.erase(pieces.begin());

    SUpdateOrder order;
    const bool programAnnounced = text.starts_with("1|");
    order.updateInfo = CString(Utf8ToWide(Expanded(text, pieces, programAnnounced)));
    if ((flags & 3) != 0) {
        order.programCheck = CheckOf(pieces.empty() ? std::string() : pieces.front());
        if ((flags & 2) != 0)
            order.programCheck->sha256.replace(0, 1, order.programCheck->sha256[0] == '0' ? "1" : "0");
    }

    std::error_code ignored;
    fs::remove_all(fuzzhome::Root() / "box", ignored);
    fs::create_directories(UpdateFolder().parent_path());
    CProfile::Instance().DeleteSection(L"");
    const std::set<std::string> rootBefore = Entries(fuzzhome::Root());
    Server().SetAnswers(pieces, false);

    SUpdateEnvironment environment;
    environment.updateFolder = UpdateFolder();
    environment.serverRootUrl = CString(Utf8ToWide(ServerRoot()));
    environment.programPath = L"/vr-scripts/autoupdate/index.php";
    environment.extraCaFile = Tls().caFile.string();
    std::vector<CString> lines;
    std::size_t messages = 0;
    SUpdateUi ui;
    ui.statusText = [&lines](const CString& line) { lines.push_back(line); };
    ui.message = [&messages](const CString&, EUpdateMessageIcon) { ++messages; };
    CUpdateDownload download(environment, ui);
    download.Run(order, L"SID 1&2");

    Check(Entries(fuzzhome::Root()) == rootBefore);
    Check(Entries(fuzzhome::Root() / "box") == std::set<std::string>{"program"});
    Check(Entries(fuzzhome::Root() / "box" / "program") == std::set<std::string>{"update"});
    CheckUpdateFolder(CUpdateInfo(order.updateInfo), order);
    Check(messages <= 2);
    for (const CString& line : lines) {
        if (line.IsEmpty())
            continue;
        const std::optional<int> percent = ShownPercent(line);
        Check(percent && *percent >= 0 && *percent <= 100);
    }
    fuzzhome::TrimApplicationLog();
    return 0;
}
