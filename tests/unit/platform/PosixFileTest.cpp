// Whole reads and writes over files, pipes and sockets: every byte arrives through short reads
// and writes and through interrupting signals, a peer that goes away is an error and never a
// SIGPIPE, and deadlines end a wait for a silent peer.
#include "platform/PosixFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/Patience.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Both ends of a connected pair (a socket pair or a pipe), closed with the test.
class CDescriptorPair
{
public:
    // Both ends of a socket pair can send and receive, and they are connected from the start, so
    // no address or listening socket is needed.
    static CDescriptorPair Sockets()
    {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        return CDescriptorPair(fds);
    }
    // pipe2 puts the read end first and the write end second. Code that reads from First and
    // writes to Second therefore works for pipes and sockets alike.
    static CDescriptorPair Pipe()
    {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        return CDescriptorPair(fds);
    }
    // The source is left with -1 in both places, so its destructor closes nothing. Otherwise the
    // same number would be closed twice, the second time perhaps after it was given to another
    // file.
    CDescriptorPair(CDescriptorPair&& other) noexcept
        : m_fds{std::exchange(other.m_fds[0], -1), std::exchange(other.m_fds[1], -1)}
    { }
    ~CDescriptorPair()
    {
        CloseFirst();
        CloseSecond();
    }
    int First() const { return m_fds[0]; }
    int Second() const { return m_fds[1]; }
    void CloseFirst() { Close(m_fds[0]); }
    void CloseSecond() { Close(m_fds[1]); }

private:
    explicit CDescriptorPair(const int fds[2])
        : m_fds{fds[0], fds[1]}
    { }
    // Works on the member itself and leaves -1 behind, so closing an end early in a test and again
    // in the destructor does no harm.
    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int m_fds[2];
};

// Several pipe and socket buffers long, so that every transfer takes many short calls.
std::string LargeBytes()
{
    // The odd 17 bytes keep the total from being a multiple of a usual buffer size, so the last
    // transfer is a partial one.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    // i * 131 alone would repeat every 256 bytes; adding i / 7 shifts the sequence. A byte 4096
    // places further on is 73 or 74 higher modulo 256, so a lost or swapped block shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

// Gives back all the bytes asked for or nothing; a part that did arrive before a failure is thrown
// away.
std::optional<std::string> RecvString(int socket, std::size_t size, SocketDeadline deadline = NoDeadline)
{
    std::string bytes(size, '\0');
    if (!RecvAll(socket, std::as_writable_bytes(std::span(bytes)), deadline))
        return std::nullopt;
    return bytes;
}

TEST(ReadAllBytesFromFile, ReadsEveryByteOrSaysWhyNot)
{
    vel::test::TempHome home;
    const std::string large = LargeBytes();
    vel::test::WriteFileBytes(home.Root() / "large.bin", large);
    vel::test::WriteFileBytes(home.Root() / "empty.txt", "");
    // The length is given explicitly, because a view made from the literal alone would end at the
    // NUL.
    vel::test::WriteFileBytes(home.Root() / "nul.bin", std::string_view("a\0b\r\n", 5));
    fs::create_directories(home.Root() / "folder");

    struct Case
    {
        const char* name;
        fs::path file;
        std::optional<std::string> expected;
        int error;  // errno when nothing comes back
    };
    const Case cases[] = {
        {"larger than one read", home.Root() / "large.bin", large, 0},
        {"empty is a content, not a failure", home.Root() / "empty.txt", std::string(), 0},
        {"NUL and CR bytes stay", home.Root() / "nul.bin", std::string("a\0b\r\n", 5), 0},
        {"missing", home.Root() / "missing.txt", std::nullopt, ENOENT},
        {"a folder", home.Root() / "folder", std::nullopt, EISDIR},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared for each case, so that an error left by an earlier call cannot pass for the
        // expected one.
        errno = 0;
        const std::optional<std::string> bytes = ReadAllBytes(test.file);
        EXPECT_EQ(bytes, test.expected);
        if (!test.expected) {
            EXPECT_EQ(errno, test.error);
        }
    }
}

TEST(ReadAllBytesFromFile, ReadsFilesThatClaimToBeEmpty)
{
    // Files in /proc report a size of 0 and still have content.
    const std::optional<std::string> commandLine = ReadAllBytes(fs::path("/proc/self/cmdline"));
    // An empty optional must not be dereferenced, so the test has to stop here if the read failed.
    ASSERT_TRUE(commandLine);
    EXPECT_FALSE(commandLine->empty());
}

// A small file written by hand is read whole; anything else behind its name is refused without
// being waited on. The FIFO has no writer, so a reader that opened it plainly would wait forever:
// the rescue below opens its other end after a while, and the test then fails instead of hanging.
TEST(ReadRegularFile, ReadsSmallRegularFilesAndRefusesTheRestWithoutWaiting)
{
    vel::test::TempHome home;
    const fs::path root = home.Root();
    vel::test::WriteFileBytes(root / "small.ini", "a=1\n");
    // ReadRegularFile is called with a limit of 100 below, so this file is the largest that is
    // accepted and the next one the smallest that is refused.
    vel::test::WriteFileBytes(root / "limit.ini", std::string(100, 'x'));
    vel::test::WriteFileBytes(root / "over.ini", std::string(101, 'x'));
    fs::create_directories(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo.ini").c_str(), 0600), 0);
    fs::create_symlink(root / "small.ini", root / "link.ini");
    fs::create_symlink(root / "fifo.ini", root / "link-to-fifo.ini");

    struct Case
    {
        const char* name;
        fs::path file;
        ERegularFileRead outcome;
        std::string bytes;
        // The file type bits, compared for NotRegular outcomes alone; the 0 in the other rows is a
        // filler.
        mode_t type;
    };
    const Case cases[] = {
        {"small", root / "small.ini", ERegularFileRead::Read, "a=1\n", 0},
        {"exactly the limit", root / "limit.ini", ERegularFileRead::Read, std::string(100, 'x'), 0},
        {"one byte over", root / "over.ini", ERegularFileRead::TooLarge, "", 0},
        {"a link to a file", root / "link.ini", ERegularFileRead::Read, "a=1\n", 0},
        {"a FIFO", root / "fifo.ini", ERegularFileRead::NotRegular, "", S_IFIFO},
        {"a link to a FIFO", root / "link-to-fifo.ini", ERegularFileRead::NotRegular, "", S_IFIFO},
        {"a folder", root / "folder", ERegularFileRead::NotRegular, "", S_IFDIR},
        {"a character device", fs::path("/dev/zero"), ERegularFileRead::NotRegular, "", S_IFCHR},
        {"missing", root / "missing.ini", ERegularFileRead::Missing, "", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<bool> done{false};
        std::atomic<bool> rescued{false};
        std::thread rescue([&] {
            // Returns as soon as the read is done, so a case that works does not cost the ten
            // seconds.
            vel::test::PollUntil([&] { return done.load(); }, 10s);
            // With O_NONBLOCK, opening a FIFO for writing fails when no reader has it open.
            // Success after the timeout therefore shows that the reader is stuck in this FIFO, and
            // closing the descriptor again gives it the end of file.
            const int writer = done ? -1 : ::open((root / "fifo.ini").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                rescued = true;
                ::close(writer);
            }
        });
        const SRegularFileRead read = ReadRegularFile(test.file, 100);
        // Has to come before the join, which would otherwise last until the polling gives up.
        done = true;
        rescue.join();
        EXPECT_FALSE(rescued) << "the reader waited on the FIFO";
        EXPECT_EQ(read.outcome, test.outcome);
        EXPECT_EQ(read.bytes, test.bytes);
        if (test.outcome == ERegularFileRead::NotRegular) {
            EXPECT_EQ(read.type, test.type) << FileTypeDescription(read.type);
        }
        if (test.outcome == ERegularFileRead::TooLarge) {
            // The size reported is that of the file, 101 bytes, and not the limit it exceeded.
            EXPECT_EQ(read.size, 101u);
        }
    }
    EXPECT_STREQ(FileTypeDescription(S_IFIFO), "a FIFO");
}

TEST(ReadRegularFile, AFileThatClaimsToBeEmptyIsStillCutAtTheLimit)
{
    // /proc files say 0 bytes; what they hold beyond the limit is refused all the same.
    const SRegularFileRead whole = ReadRegularFile("/proc/self/status", 64 * 1024);
    ASSERT_EQ(whole.outcome, ERegularFileRead::Read);
    // Shows that the file really holds more than the 100 bytes allowed in the next read, so that
    // the refusal below has a cause.
    EXPECT_GT(whole.bytes.size(), 100u);
    const SRegularFileRead cut = ReadRegularFile("/proc/self/status", 100);
    EXPECT_EQ(cut.outcome, ERegularFileRead::TooLarge);
    // A refused file gives no bytes at all, not even the part within the limit.
    EXPECT_TRUE(cut.bytes.empty());
}

TEST(ReadAllBytesFromDescriptor, AppendsUntilTheWriterCloses)
{
    CDescriptorPair pipe = CDescriptorPair::Pipe();
    const std::string large = LargeBytes();
    // The writer needs its own thread: a pipe holds far less than these 3 MiB, so writing them
    // before reading would block for good.
    std::thread writer([&] {
        EXPECT_TRUE(WriteAllBytes(pipe.Second(), large));
        // Closing the write end is what gives the reader its end of file; without it ReadAllBytes
        // would go on waiting.
        pipe.CloseSecond();
    });
    // The buffer starts with five characters to show that the read appends to it and does not
    // overwrite; they are the + 5 in the size check.
    std::string bytes = "kept|";
    EXPECT_TRUE(ReadAllBytes(pipe.First(), bytes));
    writer.join();
    EXPECT_EQ(bytes.size(), large.size() + 5);
    // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(bytes == "kept|" + large);
}

TEST(SendAllRecvAll, CarryEveryByteThroughShortSendsAndReceives)
{
    struct Case
    {
        const char* name;
        bool nonBlocking;
        std::chrono::seconds patience;  // 0: no deadline
    };
    const Case cases[] = {
        {"blocking sockets with a deadline", false, 60s},
        {"non-blocking sockets without one", true, 0s},
    };
    const std::string large = LargeBytes();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CDescriptorPair sockets = CDescriptorPair::Sockets();
        if (test.nonBlocking) {
            // O_NONBLOCK is added to the flags already set. Calls on a full or empty buffer now
            // fail with EAGAIN instead of blocking, so the functions under test have to wait for
            // the socket themselves.
            for (int fd : {sockets.First(), sockets.Second()})
                ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
        }
        // A patience of 0 is turned into NoDeadline, since now plus 0 seconds would be a deadline
        // that has already passed.
        const SocketDeadline deadline =
            test.patience.count() > 0 ? std::chrono::steady_clock::now() + test.patience : NoDeadline;
        std::thread sender([&] { EXPECT_TRUE(SendAll(sockets.First(), large, deadline)); });
        const std::optional<std::string> received = RecvString(sockets.Second(), large.size(), deadline);
        // Joined before the ASSERT, which leaves the function on failure: destroying a thread that
        // is still joinable ends the program.
        sender.join();
        ASSERT_TRUE(received);
        EXPECT_TRUE(*received == large);
    }
}

TEST(SendAllRecvAll, NothingToCarryNeedsNoPeer)
{
    CDescriptorPair sockets = CDescriptorPair::Sockets();
    sockets.CloseSecond();
    // The deadline has passed and the peer is gone, so a call that touched the socket or looked at
    // the clock first would fail. With zero bytes there is nothing to wait for.
    const auto past = std::chrono::steady_clock::now() - 1s;
    EXPECT_TRUE(SendAll(sockets.First(), "", past));
    EXPECT_TRUE(RecvAll(sockets.First(), {}, past));
}

TEST(SendAll, APeerThatWentAwayIsAnErrorNotASignal)
{
    // SIGPIPE keeps its default action here, which would end the test program.
    CDescriptorPair sockets = CDescriptorPair::Sockets();
    sockets.CloseSecond();
    errno = 0;
    // Writing to a closed stream socket normally raises SIGPIPE, so getting past this line is
    // already half of the proof.
    EXPECT_FALSE(SendAll(sockets.First(), "hello"));
    EXPECT_EQ(errno, EPIPE);
}

TEST(RecvAll, APeerThatClosesEarlyGivesNoPartialSuccess)
{
    CDescriptorPair sockets = CDescriptorPair::Sockets();
    // These three bytes stay readable after the sender has closed. The receiver asks for four,
    // gets three and then meets the end of the stream.
    ASSERT_TRUE(SendAll(sockets.First(), "abc"));
    sockets.CloseFirst();
    errno = 0;
    EXPECT_EQ(RecvString(sockets.Second(), 4), std::nullopt);
    // The end of a stream sets no errno by itself, so this value has to come from RecvAll.
    EXPECT_EQ(errno, ECONNRESET);
}

TEST(SendAllRecvAll, ASilentPeerEndsTheWaitAtTheDeadline)
{
    struct Case
    {
        const char* name;
        std::function<bool(int)> transfer;
    };
    // Far more than the socket buffers take, so the sending case gets stuck once they are full.
    const std::string large = LargeBytes();
    // Each function computes its deadline when it is called, so the 50 ms do not start while the
    // table is being built.
    const Case cases[] = {
        {"receive from a peer that sends nothing",
            [](int fd) { return RecvString(fd, 1, std::chrono::steady_clock::now() + 50ms).has_value(); }},
        {"receive from a peer that sends too little",
            [](int fd) {
                EXPECT_EQ(::send(fd, "x", 1, 0), 1);
                return RecvString(fd, 2, std::chrono::steady_clock::now() + 50ms).has_value();
            }},
        {"send to a peer that never reads",
            [&](int fd) { return SendAll(fd, large, std::chrono::steady_clock::now() + 50ms); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both ends stay open during the transfer, so a failure comes from the deadline and not
        // from a closed peer.
        CDescriptorPair sockets = CDescriptorPair::Sockets();
        errno = 0;
        EXPECT_FALSE(test.transfer(sockets.First()));
        EXPECT_EQ(errno, ETIMEDOUT);
    }
}

// --- interrupting signals ------------------------------------------------------------------

std::atomic<int> g_interruptions{0};

// Runs in the middle of whatever the thread was doing, so it does no more than count in an atomic.
void CountInterruption(int)
{
    ++g_interruptions;
}

// A handler without SA_RESTART, so that blocked calls of the thread it hits fail with EINTR.
class CInterruptingSignal
{
public:
    CInterruptingSignal()
    {
        // The empty braces set sa_flags to zero, and that is what leaves SA_RESTART off.
        struct sigaction action
        { };
        action.sa_handler = &CountInterruption;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGUSR1, &action, &m_previous);
    }
    // Puts the earlier action back. The default action of SIGUSR1 ends the process, so no signal
    // may be sent once this object is gone.
    ~CInterruptingSignal() { ::sigaction(SIGUSR1, &m_previous, nullptr); }
    CInterruptingSignal(const CInterruptingSignal&) = delete;
    CInterruptingSignal& operator=(const CInterruptingSignal&) = delete;

private:
    struct sigaction m_previous
    { };
};

TEST(PosixFileSignals, InterruptedCallsGoOn)
{
    struct Case
    {
        const char* name;
        std::function<CDescriptorPair()> open;
        // Reads four bytes from the first descriptor while the second gets them one by one.
        std::function<std::optional<std::string>(int)> read;
        std::function<bool(int, std::string_view)> write;
    };
    // The two readers stop differently: RecvString returns after four bytes, while ReadAllBytes
    // goes on until the write end is closed.
    const Case cases[] = {
        {"socket", &CDescriptorPair::Sockets, [](int fd) { return RecvString(fd, 4); },
            [](int fd, std::string_view bytes) { return SendAll(fd, bytes); }},
        {"pipe", &CDescriptorPair::Pipe,
            [](int fd) {
                std::string bytes;
                return ReadAllBytes(fd, bytes) ? std::optional<std::string>(bytes) : std::nullopt;
            },
            [](int fd, std::string_view bytes) { return WriteAllBytes(fd, bytes); }},
    };
    // Stands before the loop, so the handler is in place for the first pthread_kill and stays
    // until the last reader has been joined.
    const CInterruptingSignal signal;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CDescriptorPair pair = test.open();
        g_interruptions = 0;
        std::optional<std::string> received;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            // received is a plain variable: the reader thread writes it and this thread looks at
            // it after the join.
            received = test.read(pair.First());
            done = true;
        });
        for (const char byte : std::string_view("wxyz")) {
            // Up to five signals, 2 ms apart, come before each byte, so the reader is interrupted
            // with nothing read as well as after one, two and three bytes. Once the reader is done
            // no more are sent.
            for (int i = 0; i < 5 && !done; ++i) {
                ::pthread_kill(reader.native_handle(), SIGUSR1);
                std::this_thread::sleep_for(2ms);
            }
            EXPECT_TRUE(test.write(pair.Second(), std::string_view(&byte, 1)));
        }
        // Ends the read in the pipe case; the socket reader already has its four bytes.
        pair.CloseSecond();
        reader.join();
        // Without at least one signal handled, the right bytes would say nothing about interrupted
        // calls.
        EXPECT_GT(g_interruptions.load(), 0);
        EXPECT_EQ(received, std::optional<std::string>("wxyz"));
    }
}

}  // namespace
