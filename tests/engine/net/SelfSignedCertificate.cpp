#include "tests/engine/net/SelfSignedCertificate.h"

namespace engine::test {

SelfSignedCertificate::SelfSignedCertificate() {
    _key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (!_key || !certificate) {
        X509_free(certificate);
        return;
    }
    // The field counts from zero: 2 means X.509 v3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from now for 3600 seconds.
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, _key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    if (X509_sign(certificate, _key, EVP_sha256()) == 0) {
        X509_free(certificate);
        return;
    }
    _certificate = certificate;
}

SelfSignedCertificate::~SelfSignedCertificate() {
    // Both calls accept null, so a half-built object can be destroyed too.
    X509_free(_certificate);
    EVP_PKEY_free(_key);
}

}  // namespace engine::test
