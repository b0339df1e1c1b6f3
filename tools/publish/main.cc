// tabla-publish --in DIR --out TREE --key KEY --base-url URL [--builtin DIR]
// tabla-publish --keygen KEY
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "publisher.h"

namespace {

// Status 2 marks a wrong command line, apart from 1 for a failed run.
int Usage() {
  std::fprintf(stderr,
               "usage: tabla-publish --in DIR --out TREE --key KEY --base-url URL [--builtin DIR]\n"
               "       tabla-publish --keygen KEY   (prints the public key for content.publicKey)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tabla::publish::PublishOptions options;
  std::string keygen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so one at the end of the line is an error. When an option is
    // repeated, the last value counts.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--in")
      options.in = value;
    else if (arg == "--out")
      options.out = value;
    else if (arg == "--key")
      options.key = value;
    else if (arg == "--base-url")
      options.base_url = value;
    else if (arg == "--builtin")
      options.builtin = value;
    else if (arg == "--keygen")
      keygen = value;
    else
      return Usage();
  }
  try {
    // Making a key needs none of the other options and ignores them if given.
    if (!keygen.empty()) {
      std::printf("%s\n", tabla::publish::GenerateKey(keygen).c_str());
      return 0;
    }
    if (options.in.empty() || options.out.empty() || options.key.empty() || options.base_url.empty())
      return Usage();
    auto result = tabla::publish::Publish(options);
    // Prints, for example, "published r8" after a change, or "unchanged r7" when the tree already
    // held the same content.
    std::printf("%s r%d\n", result.changed ? "published" : "unchanged", result.revision);
    return 0;
  } catch (const std::exception& e) {
    // The publisher reports its failures by exception; the message goes to standard error, which
    // keeps standard output for results.
    std::fprintf(stderr, "tabla-publish: %s\n", e.what());
    return 1;
  }
}
