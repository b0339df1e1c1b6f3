/*
 * Runs openssl through the shell to write a new P-256 key and a two-day certificate into an
 * existing folder.
 */
#include "support/web_test_cert.h"

#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace tabla::testing {

TestCertificate MakeSelfSignedCertificate(const std::filesystem::path& folder) {
  TestCertificate made{folder / "cert.pem", folder / "key.pem"};
  // The -nodes option leaves the key without a passphrase, so openssl does not stop to ask for
  // one.
  std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
      " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
      " -keyout '" +
      made.key.string() + "' -out '" + made.cert.string() + "' 2>/dev/null";
  if (RunCommand(command) != 0) throw std::runtime_error("openssl could not make a test certificate");
  return made;
}

}  // namespace tabla::testing
