/*
 * Writes plays as numbered WAV files into one folder, whose path and last used number live in a
 * single process-wide state. Setting the folder discards the number; the next Write scans the
 * folder to find it again, and later writes count on in memory. An empty folder path is the off
 * state, which Write checks first.
 */
#include "engine/audio/speaker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/assets/wav.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

struct SpeakerState {
  std::filesystem::path folder;
  int last_number = -1;  // -1: not yet read from the folder
};

// A function-local static is built on first use, so callers don't depend on the order of static
// initialisation.
SpeakerState& State() {
  static SpeakerState state;
  return state;
}

// The highest "NNNN-" number of the files in the folder, 0 when there is none.
int HighestNumber(const std::filesystem::path& folder) {
  int highest = 0;
  if (!files::IsDirectory(folder)) return 0;
  for (const auto& file : files::ListFiles(folder)) {
    const std::string& name = file.name;
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // Nine digits always fit an int, so std::stoi cannot overflow here. "0012-shot.wav" counts as
    // 12, while "12.wav" and "-3.wav" are skipped.
    if (digits == 0 || digits > 9 || digits >= name.size() || name[digits] != '-') continue;
    highest = std::max(highest, std::stoi(name.substr(0, digits)));
  }
  return highest;
}

// Replacing separators keeps the name a single path component: "ui/click 1" becomes "ui_click_1".
std::string SafeName(std::string_view clip_name) {
  std::string out;
  for (char c : clip_name) {
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    out += keep ? c : '_';
  }
  return out.empty() ? "clip" : out;
}

}  // namespace

void Speaker::SetFolder(std::filesystem::path folder) {
  State() = SpeakerState{std::move(folder), -1};
}

bool Speaker::ConfigureFromSettings(const Settings& settings, const std::filesystem::path& data_folder) {
  const std::filesystem::path folder = settings.GetString("audio.speakerFolder");
  // Switched off before the check, so a refused setting leaves no earlier folder active.
  SetFolder({});
  if (folder.empty()) return true;
  // On platforms with drive names, a path such as "C:x" is relative yet has a root name, hence
  // both tests.
  bool inside = !folder.is_absolute() && !folder.has_root_name();
  // Whole components are compared, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : folder)
    if (part == "..") inside = false;
  if (!inside) {
    Log::Error(
        fmt::format("audio.speakerFolder '{}' is refused: it must be a folder inside the data folder "
                    "(a relative path without \"..\"); the speaker writes nothing",
                    folder.string()));
    return false;
  }
  SetFolder(data_folder / folder);
  return true;
}

bool Speaker::enabled() {
  return !State().folder.empty();
}

const std::filesystem::path& Speaker::folder() {
  return State().folder;
}

std::optional<std::filesystem::path> Speaker::Write(std::string_view clip_name,
                                                    std::span<const float> samples, int channels,
                                                    int frequency) {
  SpeakerState& s = State();
  if (s.folder.empty()) return std::nullopt;
  try {
    // The scan sits inside the try, so a folder that cannot be listed is logged as a failed write
    // instead of throwing at the caller.
    if (s.last_number < 0) s.last_number = HighestNumber(s.folder);
    const int number = s.last_number + 1;
    const auto path = s.folder / fmt::format("{:04d}-{}.wav", number, SafeName(clip_name));
    const auto wav = EncodeWav(samples, channels, frequency);
    files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
    // Stored only after the file is written, so a failed write leaves no gap and the next play
    // tries the same number.
    s.last_number = number;
    return path;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Speaker: the play of '{}' is not written: {}", clip_name, e.what()));
    return std::nullopt;
  }
}

void Speaker::Reset() {
  State() = SpeakerState();
}

}  // namespace engine
