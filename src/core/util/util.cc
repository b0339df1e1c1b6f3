#include "core/util/util.h"

#include <optional>
#include <stdexcept>

#include "core/base/host_links.h"
#include "core/base/md5.h"
#include "core/base/text_format.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/corvana_app_util.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace tabla {
namespace {

std::string LowerAppName() {
  std::string name(AppConst::AppName);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string ChannelQuery() {
  auto channel = AppData::ChannelData();
  if (!channel) throw std::runtime_error("HotUpdateInfoUrl: no channel record");
  if (channel->Branch.empty()) return "channel=" + channel->ChannelID;
  return "channel=" + channel->ChannelID + "_" + channel->Branch;
}

}  // namespace

std::string Util::DataPath() {
  return engine::Application::persistentDataPath() + "/" + LowerAppName() + "/";
}

std::string Util::AppContentPath(bool isCommon) {
  if (isCommon) return engine::Application::streamingAssetsPath() + "/";
  return FormatText("{0}/{1}/", {engine::Application::streamingAssetsPath(), CorvanaAppUtil::osDir});
}

std::string Util::GetBundleLocalPathByName(std::string_view name) {
  return FormatText("{0}{1}.assetbundle", {BundleDirectory(), name});
}

std::string Util::GetKestroBundleLocalPath(std::string_view name) {
  return BundleDirectory() + std::string(name);
}

std::string Util::GetKestroBundleStreamingPath(std::string_view name) {
  return StreamingBundleDirectory() + std::string(name);
}

std::string Util::TempCachePath() {
  return engine::Application::temporaryCachePath() + "/" + LowerAppName() + "/";
}

const std::string& Util::CacheFilePath() {
  static const std::string path = TempCachePath() + "CacheFile/";
  return path;
}

std::string Util::HotUpdateInfoUrl() {
  const int count = PersistentDataMgr::GetInt(TablaConst::HotUpdateURLValidCount, 0);
  if (auto& local = HostLinks::Get().local_hotfix_info_url) {
    if (std::optional<std::string> url = local()) return *url;
  }
  const std::string query = ChannelQuery();
  if (PersistentDataMgr::HasKey(TablaConst::HotUpdateURLProtocolKey) && count > 0) {
    std::string protocol =
        PersistentDataMgr::GetString(TablaConst::HotUpdateURLProtocolKey, TablaConst::HotUpdateURLProtocol());
    std::string host =
        PersistentDataMgr::GetString(TablaConst::HotUpdateURLHostKey, TablaConst::HotUpdateURLHost());
    std::string path =
        PersistentDataMgr::GetString(TablaConst::HotUpdateURLPathKey, TablaConst::HotUpdateURLPath);
    PersistentDataMgr::SetInt(TablaConst::HotUpdateURLValidCount, count - 1);
    return FormatText("{0}://{1}/{2}?{3}", {protocol, host, path, query});
  }
  return FormatText("{0}://{1}/{2}?{3}", {TablaConst::HotUpdateURLProtocol(), TablaConst::HotUpdateURLHost(),
                                          TablaConst::HotUpdateURLPath, query});
}

std::string Util::md5(std::string_view source) {
  return Md5Hex(source);
}

std::string Util::md5file(const std::string& file) {
  try {
    return Md5Hex(engine::files::ReadBytes(file));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
  }
}

void Util::ClearChild(engine::Transform* transform) {
  if (!transform) return;
  for (int i = transform->childCount() - 1; i >= 0; --i) {
    engine::Destroy(transform->GetChild(i)->gameObject());
  }
}

void Util::ClearMemory() {
  engine::Resources::UnloadUnusedAssets();
  if (auto& gc = HostLinks::Get().lua_gc) gc();
}

}  // namespace tabla
