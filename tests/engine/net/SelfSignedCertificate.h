#pragma once
// A throwaway key and self-signed certificate for 127.0.0.1, made in memory, to stand up a TLS server
// that no client should trust.
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace engine::test {

class SelfSignedCertificate {
public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    bool IsValid() const { return _key && _certificate; }
    X509* Certificate() const { return _certificate; }
    EVP_PKEY* Key() const { return _key; }

private:
    EVP_PKEY* _key = nullptr;
    X509* _certificate = nullptr;
};

}  // namespace engine::test
