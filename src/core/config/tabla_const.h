// TablaConst: the host's names, paths and URL parts, readable and writable by the scripts.
//
// Three values come from the settings file with these defaults until something writes them:
// IPHost ("core.ipHost"), IPKeyValue ("core.ipKeyValue", the IP service's access key, which is
// never logged) and HotUpdateURLHost ("core.hotUpdateURLHost"); see docs/settings.md.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tabla {

class TablaConst {
 public:
  static inline std::string SvnVersionKey = "SvnVersionKey";
  static inline std::string HotUpdateInfoFile = "HotUpdate.txt";
  static inline std::string ServerInfoBundleName = "Info";
  static inline std::string LocalInfoBundleName = "Info_Local";
  static inline std::string LocalFileVersionName = "Info_Version";
  static inline std::string LanguageBundleName = "language";
  static inline std::string CSLanguageZipName = "CSLanguage.zip";
  static inline std::string SupportLanguage = "SupportLanguage";
  static inline std::string SupportLanguageFileName = "SupportLanguage.txt";
  static inline std::string CSLanguageVersionFileName = "CSLanguageVersion.txt";
  static inline std::string SupportLanguageBundleName = "Language/SupportLanguage";
  static inline std::string PrefabLabelLanguage = "PrefabLabelIn_{0}";
  static inline std::string PrefabLabelLanguageBundleName = "Language/PrefabLabelIn_{0}";
  static inline std::string DeviceTimeStampKey = "DeviceTimeStampKey";
  static inline std::string RunningKey = "RunningKey";
  static inline std::string LoadingViewPath = "UI/Reservation/Prefab/Loading";
  static inline std::string TipsViewPath = "UI/Reservation/Prefab/LocalTipsPanel";
  static inline std::string NetDetectionViewPath = "UI/Reservation/Prefab/UINetWorkDetection";
  static inline std::string CSLanguageVersionKey = "CSLanguageVersionKey";
  static inline std::string HotUpdateURLProtocolKey = "HotUpdateURLProtocolKey";
  static inline std::string HotUpdateURLHostKey = "HotUpdateURLHostKey";
  static inline std::string HotUpdateURLPathKey = "HotUpdateURLPathKey";
  static inline std::string HotUpdateURLValidCount = "HotUpdateURLValidCount";
  static inline std::string LocalHotUpdateVersionKey = "LocalHotUpdateVersionKey";
  static inline std::string IPProtocol = "https";
  static inline std::string IPPath = "json";
  static inline std::int32_t IpInfoVaildDuration = 604800;
  static inline std::string HotUpdateURLPath = "version/upgrade/client_update_config";

  // Settings-backed values: the setting (or its default) until set.
  static std::string IPHost();
  static void SetIPHost(std::string value);
  static std::string IPKeyValue();
  static void SetIPKeyValue(std::string value);
  static std::string HotUpdateURLHost();
  static void SetHotUpdateURLHost(std::string value);
  static std::string HotUpdateURLProtocol();
  static void SetHotUpdateURLProtocol(std::string value);

  // Setting keys and their defaults.
  static constexpr const char* kIPHostSetting = "core.ipHost";
  static constexpr const char* kIPHostDefault = "ip.tabla.example";
  static constexpr const char* kIPKeyValueSetting = "core.ipKeyValue";
  static constexpr const char* kIPKeyValueDefault = "Hw4eYt8rJn2ZcV6";
  static constexpr const char* kHotUpdateURLHostSetting = "core.hotUpdateURLHost";
  static constexpr const char* kHotUpdateURLHostDefault = "api.tabla.example";
  static constexpr const char* kHotUpdateURLProtocolSetting = "core.hotUpdateURLProtocol";
  static constexpr const char* kHotUpdateURLProtocolDefault = "https";

  // Forgets values written to the settings-backed fields (they read the settings again).
  static void ForgetWrittenSettings();

 private:
  static inline std::optional<std::string> ip_host_;
  static inline std::optional<std::string> ip_key_value_;
  static inline std::optional<std::string> hot_update_url_host_;
  static inline std::optional<std::string> hot_update_url_protocol_;
};

}  // namespace tabla
