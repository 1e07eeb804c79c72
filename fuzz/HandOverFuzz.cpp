// Any bytes sent to the running instance's hand-over socket, as a confused or hostile local
// sender may send them. The request goes to a real CHandOverServer twice over two
// connections. Checked: a well-formed request is delivered exactly once, with its message and
// its text, and answered the same way both times; a text longer than allowed is refused
// undelivered; anything else is closed without an answer; and the request is exactly what
// EncodeRequest writes for its parts.
//   ./build-fuzz/bin/fuzz_HandOverFuzz -max_total_time=60

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzHome.h"
#include "common/HandOverProtocol.h"
#include "common/HandOverServer.h"
#include "platform/CodePage.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct SDelivery
{
    UINT message;
    CString text;
};

std::mutex g_lock;
std::vector<SDelivery> g_deliveries;

bool Deliver(UINT message, const CString& text)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_deliveries.push_back({message, text});
    return message % 2 == 0;  // odd messages find no main frame
}

std::vector<SDelivery> TakeDeliveries()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return std::exchange(g_deliveries, {});
}

std::filesystem::path SocketPath()
{
    return fuzzhome::Root() / "runtime" / "handover";
}

// A connect that a signal interrupts goes on in the background: wait for its outcome.
bool Connect(int fd, const sockaddr_un& address)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINTR)
        return false;
    pollfd wait{fd, POLLOUT, 0};
    int ready = 0;
    do
        ready = ::poll(&wait, 1, 10000);
    while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t length = sizeof error;
    return ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Sends the whole request, ends the sending side and reads the answer: the one byte, or
// nothing when the receiver closed without one.
std::optional<char> Send(const std::string& request)
{
    sockaddr_un address{};
    Check(handover::MakeAddress(SocketPath(), address));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(fd >= 0);
    const timeval patience{10, 0};  // far beyond the receiver's own 3 s
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    Check(Connect(fd, address));
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t done = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR)
            continue;  // libFuzzer's alarm (-timeout) interrupts calls without restarting them
        if (done <= 0)
            break;  // the receiver stopped reading: it closes
        sent += static_cast<std::size_t>(done);
    }
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    ssize_t got = 0;
    do
        got = ::recv(fd, &answer, 1, 0);
    while (got < 0 && errno == EINTR);
    Check(got >= 0 || errno == ECONNRESET);  // a time-out is a receiver that hangs
    ::close(fd);
    return got == 1 ? std::optional<char>(answer) : std::nullopt;
}

// A new id for every run, so that runs do not depend on the ids the receiver remembers.
handover::RequestId NextId()
{
    static std::uint64_t counter = 0;
    handover::RequestId id{};
    ++counter;
    std::memcpy(id.data(), &counter, sizeof counter);
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static CHandOverServer server(SocketPath(), Deliver);
    Check(server.Start());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string request(reinterpret_cast<const char*>(data), size);
    const handover::RequestId id = NextId();
    if (request.size() >= 8 + handover::IdSize)
        request.replace(8, handover::IdSize, reinterpret_cast<const char*>(id.data()), id.size());

    const auto* bytes = reinterpret_cast<const unsigned char*>(request.data());
    const bool header = request.size() >= handover::HeaderSize && request.compare(0, 4, handover::Magic) == 0 &&
        handover::ReadU32(bytes + 4) == handover::Version;
    const UINT message = header ? handover::ReadU32(bytes + 8 + handover::IdSize) : 0;
    const std::uint32_t length = header ? handover::ReadU32(bytes + 12 + handover::IdSize) : 0;
    const bool allowed = header && length <= handover::MaxTextBytes;
    const bool complete = allowed && request.size() - handover::HeaderSize >= length;
    const std::string_view text =
        complete ? std::string_view(request).substr(handover::HeaderSize, length) : std::string_view();

    const std::optional<char> first = Send(request);
    const std::vector<SDelivery> delivered = TakeDeliveries();
    if (complete) {
        Check(first == (message % 2 == 0 ? handover::AckDelivered : handover::AckRefused));
        Check(delivered.size() == 1 && delivered[0].message == message);
        Check(delivered[0].text == CString(Utf8ToWide(text)));
        Check(handover::EncodeRequest(id, message, text) == request.substr(0, handover::HeaderSize + length));
    } else {
        Check(first == (header && !allowed ? std::optional<char>(handover::AckRefused) : std::nullopt));
        Check(delivered.empty());
    }

    // The sender's retry: the same answer, and no second delivery.
    const std::optional<char> second = Send(request);
    Check(TakeDeliveries().empty());
    Check(second == first);
    return 0;
}
