// Util (the scripts' Dravik.Util): the host's folder and bundle paths, the version-information URL,
// MD5 texts and a few engine chores.
//
// Folders: DataPath is the persistent data folder + "/dravik/"; the bundle and language folders
// lie under it. TempCachePath is the temporary cache folder + "/dravik/"; CacheFilePath is computed
// on first use and kept. Every folder text ends in "/" so that names can be appended.
//
// HotUpdateInfoUrl: the local hot-fix URL while that switch is on; otherwise
// "{protocol}://{host}/{path}?channel={ChannelID}[_{Branch}]" from TablaConst, or from the override
// preferences "HotUpdateURLProtocolKey", "HotUpdateURLHostKey", "HotUpdateURLPathKey" while
// "HotUpdateURLProtocolKey" exists and "HotUpdateURLValidCount" is above 0; each reading with an
// active override uses up one of its remaining uses. Throws std::runtime_error when there is no
// channel record.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace tabla {

class Util {
 public:
  static std::string DataPath();
  static std::string AssetDirectory() { return DataPath(); }
  static std::string BundleDirectory() { return AssetDirectory() + "AssetBundle/"; }
  // isCommon: the streaming-assets folder + "/"; otherwise that folder + "/android/".
  static std::string AppContentPath(bool isCommon = false);
  static std::string StreamingBundleDirectory() { return AppContentPath() + "zip/ab/"; }
  static std::string GetBundleLocalPathByName(std::string_view name);
  static std::string GetKestroBundleLocalPath(std::string_view name);
  static std::string GetKestroBundleStreamingPath(std::string_view name);
  static std::string LanguageDirectory() { return AssetDirectory() + "CSLanguage/"; }
  static std::string TempCachePath();
  static const std::string& CacheFilePath();
  static std::string HotUpdateInfoUrl();

  // MD5 of the bytes of `source` (UTF-8 text) as 32 lower-case hexadecimal digits.
  static std::string md5(std::string_view source);
  // MD5 of a file's bytes, lower-case; throws std::runtime_error "md5file() fail, error:" + reason.
  static std::string md5file(const std::string& file);

  // Destroys every child object of `transform`, last child first; nothing for null.
  static void ClearChild(engine::Transform* transform);
  // Unloads unused engine assets and runs the Lua module's full collection when it exists.
  static void ClearMemory();
  static bool CheckEnvironment() { return true; }
  static int CheckRuntimeFile() { return 0; }
};

}  // namespace tabla
