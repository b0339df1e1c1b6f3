// A self-signed certificate for 127.0.0.1 (also named in its subjectAltName), made with the openssl
// command-line tool, for HTTPS tests. The certificate is its own CA: trusting it as a CA file lets a
// client verify the server.
#pragma once

#include <filesystem>

namespace tabla::testing {

struct TestCertificate {
  std::filesystem::path cert;  // PEM
  std::filesystem::path key;   // PEM, unencrypted
};

// Writes cert.pem and key.pem into `folder`; throws when openssl fails.
TestCertificate MakeSelfSignedCertificate(const std::filesystem::path& folder);

}  // namespace tabla::testing
