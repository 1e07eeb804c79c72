#pragma once

#include <filesystem>
#include <string>

namespace vel::test {

// Certificates made at test time (nothing secret is kept in the tree):
// a test CA and server certificates that a client trusting only that CA
// accepts (Server) or must refuse for a reason of its own (WrongHost,
// UnknownCa, Expired). All are PEM files in a temporary folder that goes away
// with the object.
class TestCertificates
{
public:
    struct SPair
    {
        std::string certFile;
        std::string keyFile;
    };

    // One set per test program, made on first use.
    static const TestCertificates& Shared();

    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& CaFile() const { return m_caFile; }
    // For 127.0.0.1 and localhost, signed by the test CA.
    const SPair& Server() const { return m_server; }
    // Signed by the test CA, but for another host name only.
    const SPair& WrongHost() const { return m_wrongHost; }
    // For 127.0.0.1 and localhost, signed by a CA the client does not know.
    const SPair& UnknownCa() const { return m_unknownCa; }
    // For 127.0.0.1 and localhost, signed by the test CA, expired yesterday.
    const SPair& Expired() const { return m_expired; }

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::string m_caFile;
    SPair m_server;
    SPair m_wrongHost;
    SPair m_unknownCa;
    SPair m_expired;
};

}  // namespace vel::test
