#pragma once

// The client certificates the program may offer to a server that asks for one. Linux has no
// system certificate store for them, so a store is a folder under the data folder
// ("certificates/MY", "certificates/CA", ...) holding PEM files (certificate and private key
// in one file, or the key beside it as "<name>.key") and PKCS#12 files (".p12", ".pfx").
// Files are read in name order; a certificate counts only together with its private key.

#include <filesystem>
#include <optional>
#include <string>

struct SClientCertificate
{
    std::string certificatePem;
    std::string keyPem;
    std::string fileName;  // for the log: which file supplied it
};

class CClientCertificateStore
{
public:
    explicit CClientCertificateStore(std::filesystem::path folder);

    bool Exists() const;

    // The first certificate whose issuer has an organisational unit equal to `unit` (the whole
    // text, case-sensitive). `pkcs12Password` opens PKCS#12 files; it is never logged.
    std::optional<SClientCertificate> FindByIssuerUnit(
        const std::wstring& unit, const std::string& pkcs12Password) const;

    // "MY", "CA", "ROOT" or "SPC" by the index the connection keeps; others mean "MY".
    static const wchar_t* StoreName(int index);

private:
    std::optional<SClientCertificate> FromPemFile(const std::filesystem::path& file, const std::string& unit) const;
    std::optional<SClientCertificate> FromPkcs12File(
        const std::filesystem::path& file, const std::string& unit, const std::string& password) const;

    std::filesystem::path m_folder;
};
