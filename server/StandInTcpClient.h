#pragma once

// A stand-in for a reservation client that takes records over TCP (the Sabre, bosys and Synccess
// clients): it listens on the loopback, reads each connection until the sender ends its side,
// records the bytes, and answers "OK" and closes, or, when silent, keeps the connection open
// without a word. For the sender's faults it can also stop in the middle of a record: read its
// first half and close, or reset the connection.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CStandInLog;

class CStandInTcpClient
{
public:
    // Listens on `port` (0: any free one). Throws std::runtime_error when it cannot.
    explicit CStandInTcpClient(int port = 0);
    ~CStandInTcpClient();
    CStandInTcpClient(const CStandInTcpClient&) = delete;
    CStandInTcpClient& operator=(const CStandInTcpClient&) = delete;

    // The first free port of first..last it can listen on, never a client's default port: a
    // program without port files (another test running beside, a run by hand) sends there, and
    // its records must not reach a stand-in that another one reads. Throws when none is free.
    static std::unique_ptr<CStandInTcpClient> InRange(int first, int last);
    // 12000, 12251, 13999 and 9020: where the program sends without a port file.
    static bool IsClientDefaultPort(int port);

    // What the client does with the next records.
    enum class EBehaviour
    {
        Answer,          // reads the record to its end, answers "OK" and closes
        Silent,          // reads the record to its end and keeps the connection without a word
        CloseMidRecord,  // reads the first half of the record and closes (with the rest unread)
        ResetMidRecord,  // reads the first half of the record and resets the connection
    };

    int Port() const { return m_port; }
    void SetSilent(bool silent) { m_behaviour = silent ? EBehaviour::Silent : EBehaviour::Answer; }
    void SetBehaviour(EBehaviour behaviour) { m_behaviour = behaviour; }
    // Every record that arrives from now on is also appended to `log` (none: no more).
    void SetLog(std::shared_ptr<CStandInLog> log);
    // The records received so far, each as far as the client read it.
    std::vector<std::string> Received() const;
    // Waits until `count` records arrived; false after `timeout`.
    bool WaitForRecords(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Take(int connection);
    // The first half of a record (the sender's first write, which holds all of a short record),
    // then the connection is closed, with a reset when `reset`.
    void TakeHalf(int connection, bool reset);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<EBehaviour> m_behaviour{EBehaviour::Answer};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<std::string> m_received;
    std::shared_ptr<CStandInLog> m_log;
    std::vector<int> m_heldOpen;
    std::thread m_thread;
};
