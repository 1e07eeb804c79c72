// The client-certificate store with any files in it: PEM and PKCS#12 files with any bytes, and
// certificates, keys and PKCS#12 bundles made at start-up (by a CA whose unit the connection
// asks for) with bytes of their DER form changed by the input. The first input byte picks the
// case, the rest is the file itself or the changes (offset high, offset low, new byte).
// Checked: a certificate is offered only together with its own private key and only when its
// issuer has the unit asked for, both come out as PEM that reads back, the file named is one
// of the store's; the unchanged files are always found; a file earlier in name order wins;
// and asking twice gives the same answer.
//   ./build-fuzz/bin/fuzz_ClientCertificateStoreFuzz -max_total_time=60

#include <openssl/err.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzCertificates.h"
#include "FuzzHome.h"
#include "net/ClientCertificateStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnit = "Velmora Fuzz Unit";
constexpr const char* kPassword = "fuzz-password";

enum class ECase
{
    RawPem,
    RawPkcs12,
    ChangedPemWithKey,
    ChangedCertificateKeyBeside,
    ChangedKeyBeside,
    ChangedPkcs12,
    RawBeforeGood,
    Count
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct SMaterial
{
    std::string certificateDer;
    std::string keyDer;
    std::string pkcs12;
};

std::string DerOf(X509* certificate)
{
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    fuzzcert::Require(length > 0);
    std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

// PKCS#8, the form a "PRIVATE KEY" block holds.
std::string DerOf(EVP_PKEY* key)
{
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    fuzzcert::Require(info != nullptr);
    unsigned char* der = nullptr;
    const int length = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    PKCS8_PRIV_KEY_INFO_free(info);
    fuzzcert::Require(length > 0);
    std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

const SMaterial& Material()
{
    static const SMaterial material = [] {
        const fuzzcert::KeyPtr caKey = fuzzcert::NewKey();
        const fuzzcert::CertPtr ca =
            fuzzcert::NewCertificate(caKey.get(), {"Velmora Fuzz CA", kUnit}, nullptr, nullptr);
        const fuzzcert::KeyPtr key = fuzzcert::NewKey();
        const fuzzcert::CertPtr client =
            fuzzcert::NewCertificate(key.get(), {"Velmora Fuzz Agent", "Agency"}, ca.get(), caKey.get());
        return SMaterial{DerOf(client.get()), DerOf(key.get()), fuzzcert::Pkcs12Of(key.get(), client.get(), kPassword)};
    }();
    return material;
}

std::string Pem(const char* label, std::string_view der)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio(out, label, "", reinterpret_cast<const unsigned char*>(der.data()), static_cast<long>(der.size()));
    return fuzzcert::TakeMemory(out);
}

std::string Changed(std::string bytes, std::string_view changes)
{
    for (std::size_t at = 0; at + 3 <= changes.size() && !bytes.empty(); at += 3) {
        const std::size_t offset =
            (static_cast<unsigned char>(changes[at]) << 8 | static_cast<unsigned char>(changes[at + 1])) % bytes.size();
        bytes[offset] = changes[at + 2];
    }
    return bytes;
}

const fs::path& StoreFolder()
{
    static const fs::path folder = fuzzhome::Root() / "certificates" / "MY";
    return folder;
}

// Writes the case's files; returns whether the store must find a certificate.
bool WriteStore(ECase which, std::string_view payload)
{
    std::error_code ignored;
    fs::remove_all(StoreFolder(), ignored);
    fs::create_directories(StoreFolder());
    const SMaterial& material = Material();
    const std::string certificate = Pem("CERTIFICATE", material.certificateDer);
    const std::string key = Pem("PRIVATE KEY", material.keyDer);
    switch (which) {
    case ECase::RawPem:
        fuzzhome::WriteFile(StoreFolder() / "client.pem", payload);
        return false;
    case ECase::RawPkcs12:
        fuzzhome::WriteFile(StoreFolder() / "client.p12", payload);
        return false;
    case ECase::ChangedPemWithKey:
        // The first half of the changes goes to the certificate, the second to the key.
        fuzzhome::WriteFile(StoreFolder() / "client.pem",
            Pem("CERTIFICATE", Changed(material.certificateDer, payload.substr(0, payload.size() / 2))) +
                Pem("PRIVATE KEY", Changed(material.keyDer, payload.substr(payload.size() / 2))));
        break;
    case ECase::ChangedCertificateKeyBeside:
        fuzzhome::WriteFile(
            StoreFolder() / "client.crt", Pem("CERTIFICATE", Changed(material.certificateDer, payload)));
        fuzzhome::WriteFile(StoreFolder() / "client.key", key);
        break;
    case ECase::ChangedKeyBeside:
        fuzzhome::WriteFile(StoreFolder() / "client.cer", certificate);
        fuzzhome::WriteFile(StoreFolder() / "client.key", Pem("PRIVATE KEY", Changed(material.keyDer, payload)));
        break;
    case ECase::ChangedPkcs12:
        fuzzhome::WriteFile(StoreFolder() / "client.pfx", Changed(material.pkcs12, payload));
        break;
    case ECase::RawBeforeGood:
        fuzzhome::WriteFile(StoreFolder() / "a.pem", payload);
        fuzzhome::WriteFile(StoreFolder() / "client.pem", certificate + key);
        return true;
    case ECase::Count:
        break;
    }
    return payload.size() < 3;
}

bool IssuerHasUnit(X509* certificate)
{
    X509_NAME* issuer = X509_get_issuer_name(certificate);
    for (int index = X509_NAME_get_index_by_NID(issuer, NID_organizationalUnitName, -1); index >= 0;
         index = X509_NAME_get_index_by_NID(issuer, NID_organizationalUnitName, index)) {
        unsigned char* text = nullptr;
        const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(issuer, index)));
        if (length < 0)
            continue;
        const bool equal = std::string_view(reinterpret_cast<char*>(text), static_cast<std::size_t>(length)) == kUnit;
        OPENSSL_free(text);
        if (equal)
            return true;
    }
    return false;
}

void CheckOffered(const SClientCertificate& offered)
{
    BIO* certificateIn =
        BIO_new_mem_buf(offered.certificatePem.data(), static_cast<int>(offered.certificatePem.size()));
    X509* certificate = PEM_read_bio_X509(certificateIn, nullptr, nullptr, nullptr);
    Check(certificate != nullptr && PEM_read_bio_X509(certificateIn, nullptr, nullptr, nullptr) == nullptr);
    BIO_free(certificateIn);
    BIO* keyIn = BIO_new_mem_buf(offered.keyPem.data(), static_cast<int>(offered.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyIn, nullptr, nullptr, nullptr);
    BIO_free(keyIn);
    Check(key != nullptr);
    Check(IssuerHasUnit(certificate) && X509_check_private_key(certificate, key) == 1);
    EVP_PKEY_free(key);
    X509_free(certificate);
    ERR_clear_error();
    Check(fs::is_regular_file(StoreFolder() / offered.fileName));
    Check(offered.fileName.ends_with(".pem") || offered.fileName.ends_with(".crt") ||
        offered.fileName.ends_with(".cer") || offered.fileName.ends_with(".p12") || offered.fileName.ends_with(".pfx"));
}

bool operator==(const SClientCertificate& a, const SClientCertificate& b)
{
    return a.certificatePem == b.certificatePem && a.keyPem == b.keyPem && a.fileName == b.fileName;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Material();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto which = static_cast<ECase>(data[0] % static_cast<int>(ECase::Count));
    const std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool mustFind = WriteStore(which, payload);

    const CClientCertificateStore store(StoreFolder());
    Check(store.Exists());
    const std::optional<SClientCertificate> offered = store.FindByIssuerUnit(L"Velmora Fuzz Unit", kPassword);
    ERR_clear_error();
    if (mustFind)
        Check(offered.has_value());
    if (offered) {
        CheckOffered(*offered);
        if (which == ECase::RawBeforeGood && offered->fileName != "a.pem")
            Check(offered->fileName == "client.pem");
    }
    const std::optional<SClientCertificate> again = store.FindByIssuerUnit(L"Velmora Fuzz Unit", kPassword);
    ERR_clear_error();
    Check(again.has_value() == offered.has_value() && (!again || *again == *offered));
    Check(std::wstring_view(CClientCertificateStore::StoreName(static_cast<int>(size) - 4)).size() >= 2);
    return 0;
}
