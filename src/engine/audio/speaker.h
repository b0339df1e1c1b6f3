// Speaker: the headless output device. While it has a folder, every play of an audio source that
// ends or stops is written there as a 16-bit PCM WAV file "NNNN-<clip name>.wav" at the clip's rate,
// numbered on from the highest number already in the folder (0001 in an empty one). Files are written
// atomically; a failed write is logged and the play goes on. Characters of the clip name other than
// letters, digits, '.', '-' and '_' become '_'.
//
// Setting (ConfigureFromSettings): "audio.speakerFolder", a folder inside the data folder (relative to
// it; an absolute path or one with ".." is refused with an error log and the speaker stays off). An
// empty value (the default) writes nothing.
//
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

class Settings;

class Speaker {
 public:
  Speaker() = delete;

  // An empty folder switches the speaker off.
  static void SetFolder(std::filesystem::path folder);
  // False (and the speaker off) when the setting is refused. Throws SettingsError for a value that is
  // not a text.
  static bool ConfigureFromSettings(const Settings& settings, const std::filesystem::path& data_folder);
  static bool enabled();
  static const std::filesystem::path& folder();

  // Writes one play; the file's path, or nullopt when the speaker is off or the write failed.
  static std::optional<std::filesystem::path> Write(std::string_view clip_name,
                                                    std::span<const float> samples, int channels,
                                                    int frequency);
  // Off, and the numbering starts again.
  static void Reset();
};

}  // namespace engine
