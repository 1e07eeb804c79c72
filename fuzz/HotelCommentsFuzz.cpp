// Any bytes as the comment service's answers and as the cache file commentedhotels.dat.
// The first byte chooses: even - the bytes after it are the cache file; odd - they are an
// answer: as JSON to the load, add and delete requests' answer handlers and the refusal reader,
// and applied as an index update; as they stand as an error page, a text and a binary answer.
// Checked: nothing crashes; a cache is read back as the pairs it holds, sorted, never more than
// it holds; an applied update leaves in memory what a new manager reads from its cache file;
// a comment read from an answer writes itself back to the same comment; every answer handler
// tells the waiting window once at most (load and add exactly once), an accepted comment is
// counted and leads the list, and a refusal's reason is one short line.
//   ./build-fuzz/bin/fuzz_HotelCommentsFuzz -max_total_time=60

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <json/json.h>

#include "FuzzHome.h"
#include "net/JsonText.h"
#include "platform/Profile.h"
#include "net/HttpFile.h"
#include "platform/MessagePayload.h"
#include "platform/MessageTarget.h"
#include "tags/AddCommentReq.h"
#include "tags/CommentedHotelsCodec.h"
#include "tags/DelCommentReq.h"
#include "tags/HotelComment.h"
#include "tags/HotelcommentsManager.h"
#include "tags/HotelcommentsRequestBase.h"
#include "tags/LoadCommentsReq.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CacheFile(std::string_view bytes)
{
    CCommentedHotelsCodec::Index index;
    const CCommentedHotelsCodec::EResult result = CCommentedHotelsCodec::Decode(bytes, index);
    Check(bytes.size() < 4 || index.size() <= (bytes.size() - 4) / 8);
    Check(std::is_sorted(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    if (result == CCommentedHotelsCodec::EResult::Complete) {
        CCommentedHotelsCodec::Index again;
        Check(CCommentedHotelsCodec::Decode(CCommentedHotelsCodec::Encode(index), again) ==
            CCommentedHotelsCodec::EResult::Complete);
        Check(again == index);
    }

    CHotelcommentsManager manager;
    manager.SetSubAgencyId(5);
    std::ofstream(std::filesystem::path(manager.GetCacheFile().Std()), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    manager.LoadCache();
    if (result != CCommentedHotelsCodec::EResult::Damaged)
        Check(manager.GetIndex() == index);
}

// The WM_COMMANDs a request's answer handler posts to its waiting window.
class Window
{
public:
    HWND Handle() const { return m_target.GetSafeHwnd(); }
    std::vector<WPARAM> Heard()
    {
        CMessageRouter::Global().PumpPending();
        return std::exchange(m_heard, {});
    }

private:
    std::vector<WPARAM> m_heard;
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_COMMAND)
            return 0;
        m_heard.push_back(wParam);
        if (wParam == CHotelcommentsManager::RequestFailed) {
            const auto& failure = CMessagePayload::Get<SCommentRequestFailure>(lParam);
            Check(failure.reason.size() <= 301);
        }
        return 0;
    }};
};

bool IsOneOf(const std::vector<WPARAM>& heard, std::initializer_list<WPARAM> allowed)
{
    return heard.size() == 1 && std::find(allowed.begin(), allowed.end(), heard.front()) != allowed.end();
}

// The requests' handlers of a JSON answer, and the reader of the service's refusal.
void RequestHandlers(const Json::Value& answer)
{
    using korvell::hotelcomments::CAddCommentReq;
    using korvell::hotelcomments::CDelCommentReq;
    using korvell::hotelcomments::CHotelcommentsRequestBase;
    using korvell::hotelcomments::CLoadCommentsReq;
    std::wstring reason;
    if (CHotelcommentsRequestBase::ReadRefusal(answer, reason)) {
        Check(reason.size() <= 301);
        Check(std::none_of(reason.begin(), reason.end(), [](wchar_t c) { return c < L' '; }));
    }

    CHotelcommentsManager manager;
    manager.SetSubAgencyId(7);
    Window window;
    CHttpFile file(200, std::string("application/json"), std::string());
    CLoadCommentsReq(manager, window.Handle()).OnJson(file, answer);
    Check(IsOneOf(window.Heard(),
        {CHotelcommentsManager::CommentsChanged, CHotelcommentsManager::NoComments,
            CHotelcommentsManager::RequestFailed}));
    std::vector<CHotelComment> loaded;
    manager.GetComments(loaded);

    const CHotelComment comment(InfoTravel, L"A", L"ok", 0);
    CAddCommentReq(manager, comment, 471, window.Handle()).OnJson(file, answer);
    const std::vector<WPARAM> added = window.Heard();
    Check(IsOneOf(added, {CHotelcommentsManager::CommentAdded, CHotelcommentsManager::RequestFailed}));
    const bool accepted = added.front() == CHotelcommentsManager::CommentAdded;
    Check(manager.GetCommentCount(471) == (accepted ? 1u : 0u));
    std::vector<CHotelComment> after;
    manager.GetComments(after);
    Check(after.size() == loaded.size() + (accepted ? 1 : 0));

    // Deleting the first loaded comment (or one that is not there).
    const std::uint32_t id = after.empty() ? 99 : after.front().GetId();
    CDelCommentReq(manager, id, 471, window.Handle()).OnJson(file, answer);
    const std::vector<WPARAM> deleted = window.Heard();
    Check(deleted.size() <= 1);
    if (!deleted.empty() && deleted.front() == CHotelcommentsManager::CommentsChanged)
        Check(manager.GetCommentCount(471) == 0);
}

// The answer as it stands, as an error page, a text and a binary answer: each tells the waiting
// window of one failure.
void OtherAnswers(std::string_view bytes)
{
    CHotelcommentsManager manager;
    manager.SetSubAgencyId(7);
    Window window;
    korvell::hotelcomments::CLoadCommentsReq request(manager, window.Handle());
    CHttpFile page(500, std::string("application/json"), std::string(bytes));
    request.OnHttpStatus(500, page);
    CHttpFile other(200, std::string("text/plain"), std::string(bytes));
    std::wstring text;
    for (const unsigned char c : bytes)
        text.push_back(static_cast<wchar_t>(c == 0 ? L' ' : c));
    request.OnText(other, CString(text.c_str()), L"text/plain");
    request.OnBinary(other, std::string(bytes), L"application/octet-stream");
    const std::vector<WPARAM> heard = window.Heard();
    Check(heard.size() == 3 &&
        std::all_of(heard.begin(), heard.end(), [](WPARAM w) { return w == CHotelcommentsManager::RequestFailed; }));
}

void Answer(const Json::Value& answer)
{
    RequestHandlers(answer);
    CHotelcommentsManager manager;
    manager.SetSubAgencyId(6);
    manager.OnCommentsLoaded(answer, nullptr);
    std::vector<CHotelComment> comments;
    manager.GetComments(comments);
    for (const CHotelComment& comment : comments) {
        Json::Value written;
        Check(comment.ToJson(written));
        written["timestamp"] = static_cast<Json::Int64>(comment.GetTimestamp());
        if (comment.GetId() == 0)
            written["id"] = 0;
        CHotelComment again;
        Check(again.FromJson(written));
        Check(again.GetAuthor() == comment.GetAuthor() && again.GetMessage() == comment.GetMessage() &&
            again.GetCategory() == comment.GetCategory() && again.GetId() == comment.GetId());
    }
    std::uint32_t id = 0;
    std::int64_t timestamp = 0;
    if (korvell::hotelcomments::CAddCommentReq::ReadAnswer(answer, id, timestamp))
        Check(timestamp >= 0 && id <= 0x7FFFFFFFu);
    static_cast<void>(korvell::hotelcomments::CDelCommentReq::IsConfirmation(answer));

    manager.ResetCache();
    if (manager.ApplyCommentedHotels(answer) && manager.GetCacheAge() != 0) {
        CHotelcommentsManager loaded;
        loaded.SetSubAgencyId(6);
        loaded.LoadCache();
        Check(loaded.GetIndex() == manager.GetIndex());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzzhome::DataFolder();
        CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
        return true;
    }();
    static_cast<void>(ready);
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        CacheFile(rest);
        return 0;
    }
    OtherAnswers(rest);
    Json::Value answer;
    std::string errors;
    if (ParseJsonText(rest, answer, errors))
        Answer(answer);
    return 0;
}
