/*
 * Searches a folder of certificate files for a client certificate whose issuer carries a given
 * organisational unit, and returns it with its private key as PEM text. The search collects the
 * regular files, sorts them and hands each by its extension to the PEM or the PKCS#12 reader.
 * Either reader gives nothing when the file is unreadable, has no usable key or does not match,
 * and the search moves on to the next file. OpenSSL objects are held in owning pointers, so early
 * returns free them.
 */
#include "net/ClientCertificateStore.h"

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

namespace {

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;
using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A file that cannot be read counts as empty: it holds no certificate.
std::string ReadFile(const std::filesystem::path& file)
{
    return ReadAllBytes(file).value_or(std::string());
}

bool IssuerHasUnit(X509* certificate, const std::string& unit)
{
    X509_NAME* issuer = X509_get_issuer_name(certificate);
    // An issuer may have several organisational units, so all are tried. The lookup starts behind
    // the index it is given, hence -1 for the first one.
    for (int index = X509_NAME_get_index_by_NID(issuer, NID_organizationalUnitName, -1); index >= 0;
         index = X509_NAME_get_index_by_NID(issuer, NID_organizationalUnitName, index)) {
        unsigned char* text = nullptr;
        const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(issuer, index)));
        if (length < 0)
            continue;
        // Compared by length and not up to a zero byte, so the whole value must match; "Sales"
        // does not match "Sales North".
        const bool equal = std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length)) == unit;
        OPENSSL_free(text);
        if (equal)
            return true;
    }
    return false;
}

std::string ToPem(X509* certificate)
{
    BioPtr out(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(out.get(), certificate);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    // The data still belongs to the memory BIO, so it is copied into the string before the BIO is
    // freed on return.
    return std::string(data, static_cast<size_t>(length));
}

std::string ToPem(EVP_PKEY* key)
{
    BioPtr out(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is given, so the key is written unencrypted and whoever takes the text needs no
    // pass phrase.
    PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

KeyPtr ReadKey(const std::string& pem)
{
    // The BIO reads straight from the string without a copy, so the string must outlive it.
    BioPtr in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    // An encrypted key would ask for a pass phrase on the terminal; the empty callback refuses.
    return KeyPtr(PEM_read_bio_PrivateKey(
                      in.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr),
        &EVP_PKEY_free);
}

std::vector<CertPtr> ReadCertificates(const std::string& pem)
{
    std::vector<CertPtr> certificates;
    BioPtr in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    // Certificates keep their order in the file. Reading stops at the end of the text or at the
    // first block that cannot be read, and those found before it are kept.
    while (X509* certificate = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr))
        certificates.emplace_back(certificate, &X509_free);
    return certificates;
}

bool HasExtension(const std::filesystem::path& file, std::initializer_list<const char*> extensions)
{
    // Lowering the file's extension lets "A.PEM" match ".pem"; the list itself must be given in
    // lower case and with the dot.
    std::string extension = file.extension().string();
    std::transform(
        extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

}  // namespace

CClientCertificateStore::CClientCertificateStore(std::filesystem::path folder)
    : m_folder(std::move(folder))
{ }

bool CClientCertificateStore::Exists() const
{
    // With the error argument a missing or unreadable folder gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_directory(m_folder, error);
}

const wchar_t* CClientCertificateStore::StoreName(int index)
{
    static const wchar_t* const names[] = {L"MY", L"CA", L"ROOT", L"SPC"};
    return index >= 0 && index < 4 ? names[index] : names[0];
}

std::optional<SClientCertificate> CClientCertificateStore::FindByIssuerUnit(
    const std::wstring& unit, const std::string& pkcs12Password) const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // When the folder cannot be opened the iterator starts at its end, so the search finds nothing
    // and does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    // A directory lists its files in no fixed order; sorting makes the same certificate win each
    // time. The order is by text, so "10.pem" comes before "9.pem".
    std::sort(files.begin(), files.end());

    const std::string wanted = WideToUtf8(unit);
    for (const auto& file : files) {
        std::optional<SClientCertificate> found;
        if (HasExtension(file, {".pem", ".crt", ".cer"}))
            found = FromPemFile(file, wanted);
        else if (HasExtension(file, {".p12", ".pfx"}))
            found = FromPkcs12File(file, wanted, pkcs12Password);
        if (found)
            return found;
    }
    return std::nullopt;
}

std::optional<SClientCertificate> CClientCertificateStore::FromPemFile(
    const std::filesystem::path& file, const std::string& unit) const
{
    const std::string pem = ReadFile(file);
    KeyPtr key = ReadKey(pem);
    // A key inside the certificate file wins. Otherwise the extension is replaced, not appended:
    // "office.pem" leads to "office.key". An encrypted key counts as none and leads there too.
    if (!key) {
        std::filesystem::path keyFile = file;
        keyFile.replace_extension(".key");
        key = ReadKey(ReadFile(keyFile));
    }
    if (!key)
        return std::nullopt;
    for (const CertPtr& certificate : ReadCertificates(pem)) {
        // The file may hold a whole chain in which several issuers have the unit, so the
        // certificate must also belong to the private key.
        if (IssuerHasUnit(certificate.get(), unit) && X509_check_private_key(certificate.get(), key.get()) == 1)
            return SClientCertificate{ToPem(certificate.get()), ToPem(key.get()), file.filename().string()};
    }
    return std::nullopt;
}

std::optional<SClientCertificate> CClientCertificateStore::FromPkcs12File(
    const std::filesystem::path& file, const std::string& unit, const std::string& password) const
{
    const std::string der = ReadFile(file);
    BioPtr in(BIO_new_mem_buf(der.data(), static_cast<int>(der.size())), &BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> bundle(d2i_PKCS12_bio(in.get(), nullptr), &PKCS12_free);
    if (!bundle)
        return std::nullopt;
    EVP_PKEY* rawKey = nullptr;
    X509* rawCertificate = nullptr;
    // A wrong password fails here, and the file is passed over like one that does not match.
    // Further certificates in the bundle are not asked for.
    if (PKCS12_parse(bundle.get(), password.c_str(), &rawKey, &rawCertificate, nullptr) != 1)
        return std::nullopt;
    // Both pointers are taken over before the test below, so whichever part was found is freed
    // when the other is missing.
    KeyPtr key(rawKey, &EVP_PKEY_free);
    CertPtr certificate(rawCertificate, &X509_free);
    if (!key || !certificate || !IssuerHasUnit(certificate.get(), unit))
        return std::nullopt;
    return SClientCertificate{ToPem(certificate.get()), ToPem(key.get()), file.filename().string()};
}
