#pragma once

// Keys and certificates made when a target starts (nothing of the kind is kept in the tree): a
// test CA, certificates it signs (server certificates for 127.0.0.1, client certificates) and
// their PEM and PKCS#12 forms. EC keys, since they are made in a millisecond.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace fuzzcert {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

inline KeyPtr NewKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Require(key != nullptr);
    return key;
}

inline void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

struct SSubject
{
    std::string commonName;
    std::string unit;  // organisational unit; empty: none
};

// Signed by `issuer` with `issuerKey`, or by itself when they are null. `hostNames` (such as
// "IP:127.0.0.1") makes a server certificate; otherwise it is a CA when self-signed and a
// client certificate when not.
inline CertPtr NewCertificate(
    EVP_PKEY* key, const SSubject& subject, X509* issuer, EVP_PKEY* issuerKey, const char* hostNames = nullptr)
{
    static long serial = 1;
    CertPtr certificate(X509_new(), &X509_free);
    X509* cert = certificate.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -24 * 60 * 60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30 * 24 * 60 * 60);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    if (!subject.unit.empty())
        X509_NAME_add_entry_by_txt(
            name, "OU", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(subject.unit.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(subject.commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer != nullptr ? issuer : cert));
    X509* signer = issuer != nullptr ? issuer : cert;
    if (hostNames != nullptr) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, hostNames);
    } else if (issuer == nullptr) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_ext_key_usage, "clientAuth");
    }
    Require(X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) != 0);
    return certificate;
}

inline std::string TakeMemory(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string bytes(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return bytes;
}

inline std::string PemOf(X509* certificate)
{
    BIO* out = BIO_new(BIO_s_mem());
    Require(PEM_write_bio_X509(out, certificate) == 1);
    return TakeMemory(out);
}

inline std::string PemOf(EVP_PKEY* key)
{
    BIO* out = BIO_new(BIO_s_mem());
    Require(PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1);
    return TakeMemory(out);
}

// A PKCS#12 file with one iteration for its key and its check value, so that reading it costs
// little in a fuzz run.
inline std::string Pkcs12Of(EVP_PKEY* key, X509* certificate, const char* password)
{
    PKCS12* bundle = PKCS12_create(password, "fuzz", key, certificate, nullptr, 0, 0, 1, 1, 0);
    Require(bundle != nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    Require(i2d_PKCS12_bio(out, bundle) == 1);
    PKCS12_free(bundle);
    return TakeMemory(out);
}

}  // namespace fuzzcert
