/*
 * Generates a small set of certificates with OpenSSL and writes them as PEM files into a new
 * temporary folder. The constructor makes two self-signed CAs in memory, then derives four server
 * pairs from them that differ in issuer, validity or host names. Key creation, signing and file
 * writing are split into helpers that throw through one failure function, so a partly built set is
 * not handed to a test. The folder is removed with the object.
 */
#include "TestCertificates.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vel::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long kDay = 24 * 60 * 60;
constexpr const char* kOwnHostNames = "IP:127.0.0.1,DNS:localhost";

struct SValidity
{
    long fromSeconds;  // relative to now
    long toSeconds;
};
// The range begins a day before now, so a clock that runs somewhat behind still finds the
// certificate valid. The expired range below runs from 48 to 24 hours ago: a well-formed period
// that has simply ended.
constexpr SValidity kValidNow{-kDay, 30 * kDay};
constexpr SValidity kExpiredYesterday{-2 * kDay, -kDay};

struct SIssuer
{
    X509* certificate;  // nullptr = self-signed
    EVP_PKEY* key;
};

// ERR_get_error takes the oldest entry from the OpenSSL error queue, which is usually the root
// cause. With an empty queue the preset text stays, as can happen when opening a file fails.
[[noreturn]] void Fail(const std::string& what)
{
    char reason[256] = "no OpenSSL error";
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, reason, sizeof reason);
    throw std::runtime_error("test certificates: " + what + ": " + reason);
}

// EC keys: made in a millisecond, where RSA keys would slow every test program.
KeyPtr NewKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key)
        Fail("key generation");
    return key;
}

// The context tells OpenSSL which certificates to derive values such as "hash" and "keyid" from. A
// null issuer means self-signed, so the certificate then stands in as its own issuer.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        Fail(std::string("extension ") + value);
    // X509_add_ext stores a copy, at the end of the list for -1, so the extension made here still
    // has to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// hostNames decides the kind of certificate: null gives a CA that may sign others, a list gives a
// server certificate for those names. A null certificate and key in issuer make it self-signed,
// with its own name as issuer and its own key as signer.
CertPtr NewCertificate(
    EVP_PKEY* key, const std::string& commonName, const SIssuer& issuer, SValidity validity, const char* hostNames)
{
    static long serial = 1;
    CertPtr certificate(X509_new(), &X509_free);
    X509* cert = certificate.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), validity.fromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert), validity.toSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer.certificate ? issuer.certificate : cert));
    // Order matters here. The hash is taken from the public key, which must already be set, and in
    // a self-signed certificate the authority identifier on the next line is copied from this
    // subject identifier.
    AddExtension(cert, issuer.certificate, NID_subject_key_identifier, "hash");
    AddExtension(cert, issuer.certificate, NID_authority_key_identifier, "keyid:always");
    if (hostNames) {
        AddExtension(cert, issuer.certificate, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, issuer.certificate, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert, issuer.certificate, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, issuer.certificate, NID_subject_alt_name, hostNames);
    } else {
        AddExtension(cert, issuer.certificate, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, issuer.certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers the fields and extensions set above; a later
    // change would invalidate it.
    if (X509_sign(cert, issuer.key ? issuer.key : key, EVP_sha256()) == 0)
        Fail("signing " + commonName);
    return certificate;
}

// The callback follows the OpenSSL convention of returning 0 on failure. The unique_ptr closes the
// file also when Fail throws, and does not call fclose for a null pointer.
void WriteFile(const std::filesystem::path& file, const std::function<int(FILE*)>& write)
{
    std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(file.c_str(), "w"), &std::fclose);
    if (!out || write(out.get()) == 0)
        Fail("writing " + file.string());
}

void WriteCertificate(const std::filesystem::path& file, X509* certificate)
{
    WriteFile(file, [certificate](FILE* out) { return PEM_write_X509(out, certificate); });
}

void WriteKey(const std::filesystem::path& file, EVP_PKEY* key)
{
    WriteFile(file, [key](FILE* out) { return PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

TestCertificates::SPair WriteServerPair(const std::filesystem::path& folder, const std::string& name,
    const SIssuer& issuer, SValidity validity, const char* hostNames)
{
    const KeyPtr key = NewKey();
    const CertPtr certificate = NewCertificate(key.get(), "velmora test " + name, issuer, validity, hostNames);
    TestCertificates::SPair pair{(folder / (name + ".pem")).string(), (folder / (name + ".key")).string()};
    WriteCertificate(pair.certFile, certificate.get());
    WriteKey(pair.keyFile, key.get());
    return pair;
}

std::filesystem::path NewTemporaryFolder()
{
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated buffer; the
    // path is then read back from that buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-certs-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("test certificates: cannot make a temporary folder");
    return buffer.data();
}

}  // namespace

const TestCertificates& TestCertificates::Shared()
{
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
    : m_folder(NewTemporaryFolder())
{
    const KeyPtr caKey = NewKey();
    const CertPtr ca = NewCertificate(caKey.get(), "velmora test CA", {nullptr, nullptr}, kValidNow, nullptr);
    m_caFile = (m_folder / "ca.pem").string();
    WriteCertificate(m_caFile, ca.get());
    // SIssuer only borrows its pointers. The CA certificate and key therefore have to outlive the
    // WriteServerPair calls below, which they do as locals of this constructor.
    const SIssuer testCa{ca.get(), caKey.get()};

    const KeyPtr strangerKey = NewKey();
    const CertPtr stranger =
        NewCertificate(strangerKey.get(), "velmora unknown CA", {nullptr, nullptr}, kValidNow, nullptr);
    // This CA's certificate is not written to a file, so a client that loads ca.pem has no trust
    // anchor for the pair it signs.
    const SIssuer unknownCa{stranger.get(), strangerKey.get()};

    m_server = WriteServerPair(m_folder, "server", testCa, kValidNow, kOwnHostNames);
    m_wrongHost = WriteServerPair(m_folder, "wronghost", testCa, kValidNow, "DNS:wrong-host.invalid");
    m_unknownCa = WriteServerPair(m_folder, "unknownca", unknownCa, kValidNow, kOwnHostNames);
    m_expired = WriteServerPair(m_folder, "expired", testCa, kExpiredYesterday, kOwnHostNames);
}

TestCertificates::~TestCertificates()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace vel::test
