// The language files the host reads from its data folder and its content: the start-up texts
// ("CSLocalizable_{CODE}.txt"), the template label files and their escapes, and the language codes
// that become file names. Each either parses or throws its own error; what parses is read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/corvana_label_language_data.h"
#include "core/text/cs_localizable.h"
#include "core/util/relative_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const tabla::TextMap texts = tabla::ParseCSLocalizable(text, "CSLocalizable_FUZZ.txt");
    // Entries whose text holds no separator and no line break come back as written.
    std::string again;
    tabla::TextMap plain;
    for (const auto& [key, value] : texts) {
      if (key.empty() || key.find_first_of("\r\n") != std::string::npos ||
          key.find(" = ") != std::string::npos || value.find(" = ") != std::string::npos ||
          value.find_first_of("\r\n") != std::string::npos || (key + " = ").find(" = ") != key.size())
        continue;
      again += key + " = \"" + value + "\"\n";
      plain.emplace(key, value);
    }
    if (tabla::ParseCSLocalizable(again, "again") != plain) std::abort();
  } catch (const std::runtime_error&) {
  }
  // The label entry search against the regular expression it stands for, on lines short enough for
  // the expression's recursive search.
  if (size <= 200) {
    static const std::regex pattern{std::string(tabla::CorvanaLabelLanguageData::keyValPattern)};
    std::cmatch m;
    const bool found = std::regex_search(text.data(), text.data() + text.size(), m, pattern);
    const auto ours = tabla::MatchLabelEntry(text);
    if (found != ours.has_value()) std::abort();
    if (found && (m[1].str() != ours->first || m[2].str() != ours->second)) std::abort();
  }
  try {
    tabla::CorvanaLabelLanguageData labels("fuzz", text);
    for (const auto& [section, entries] : labels.allLabelData) (void)entries.size();
  } catch (const std::runtime_error&) {
  }
  (void)tabla::UnescapeLabelText(text);
  try {
    tabla::CheckNamePart(text, "language code");
    if (text.find('/') != std::string_view::npos || text.find('\0') != std::string_view::npos) std::abort();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
