#include "core/lua/bind_core_services.h"

#include "core/base/logger.h"
#include "core/base/script_map.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/editor_const.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/text/multi_language_util.h"
#include "core/util/common_utils.h"
#include "core/util/util.h"
#include "engine/lua/binding.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

namespace lua = engine::lua;

void BindTablaConst(lua::Binder& bind) {
  using C = TablaConst;
  bind.Class<C>("TablaConst")
      .StaticField<&C::SvnVersionKey>("SvnVersionKey")
      .StaticField<&C::HotUpdateInfoFile>("HotUpdateInfoFile")
      .StaticField<&C::ServerInfoBundleName>("ServerInfoBundleName")
      .StaticField<&C::LocalInfoBundleName>("LocalInfoBundleName")
      .StaticField<&C::LocalFileVersionName>("LocalFileVersionName")
      .StaticField<&C::LanguageBundleName>("LanguageBundleName")
      .StaticField<&C::CSLanguageZipName>("CSLanguageZipName")
      .StaticField<&C::SupportLanguage>("SupportLanguage")
      .StaticField<&C::SupportLanguageFileName>("SupportLanguageFileName")
      .StaticField<&C::CSLanguageVersionFileName>("CSLanguageVersionFileName")
      .StaticField<&C::SupportLanguageBundleName>("SupportLanguageBundleName")
      .StaticField<&C::PrefabLabelLanguage>("PrefabLabelLanguage")
      .StaticField<&C::PrefabLabelLanguageBundleName>("PrefabLabelLanguageBundleName")
      .StaticField<&C::DeviceTimeStampKey>("DeviceTimeStampKey")
      .StaticField<&C::RunningKey>("RunningKey")
      .StaticField<&C::LoadingViewPath>("LoadingViewPath")
      .StaticField<&C::TipsViewPath>("TipsViewPath")
      .StaticField<&C::NetDetectionViewPath>("NetDetectionViewPath")
      .StaticField<&C::CSLanguageVersionKey>("CSLanguageVersionKey")
      .StaticField<&C::HotUpdateURLProtocolKey>("HotUpdateURLProtocolKey")
      .StaticField<&C::HotUpdateURLHostKey>("HotUpdateURLHostKey")
      .StaticField<&C::HotUpdateURLPathKey>("HotUpdateURLPathKey")
      .StaticField<&C::HotUpdateURLValidCount>("HotUpdateURLValidCount")
      .StaticField<&C::LocalHotUpdateVersionKey>("LocalHotUpdateVersionKey")
      .StaticField<&C::IPProtocol>("IPProtocol")
      .StaticProperty<&C::IPHost, &C::SetIPHost>("IPHost")
      .StaticField<&C::IPPath>("IPPath")
      .StaticProperty<&C::IPKeyValue, &C::SetIPKeyValue>("IPKeyValue")
      .StaticField<&C::IpInfoVaildDuration>("IpInfoVaildDuration")
      .StaticProperty<&C::HotUpdateURLProtocol, &C::SetHotUpdateURLProtocol>("HotUpdateURLProtocol")
      .StaticProperty<&C::HotUpdateURLHost, &C::SetHotUpdateURLHost>("HotUpdateURLHost")
      .StaticField<&C::HotUpdateURLPath>("HotUpdateURLPath");
}

void BindAppConst(lua::Binder& bind) {
  using C = AppConst;
  bind.Class<C>("Dravik.AppConst")
      .StaticField<&C::DebugMode>("DebugMode")
      .StaticField<&C::ExampleMode>("ExampleMode")
      .StaticField<&C::UpdateMode>("UpdateMode")
      .StaticField<&C::LuaByteMode>("LuaByteMode")
      .StaticField<&C::LuaBundleMode>("LuaBundleMode")
      .StaticField<&C::TimerInterval>("TimerInterval")
      .StaticField<&C::GameFrameRate>("GameFrameRate")
      .StaticField<&C::AppName>("AppName")
      .StaticField<&C::LuaTempDir>("LuaTempDir")
      .StaticField<&C::ExtName>("ExtName")
      .StaticField<&C::AppPrefix>("AppPrefix")
      .StaticField<&C::WebUrl>("WebUrl")
      .StaticField<&C::UserId>("UserId")
      .StaticProperty<&C::SocketPort, &C::SetSocketPort>("SocketPort")
      .StaticProperty<&C::SocketAddress, &C::SetSocketAddress>("SocketAddress")
      .StaticProperty<&C::FrameworkRoot>("FrameworkRoot");
}

void BindEditorTables(lua::Binder& bind) {
  bind.Class<EditorConst>("EditorConst");
  bind.Class<EditorUtils>("EditorUtils");
}

void BindUtil(lua::Binder& bind) {
  bind.Class<Util>("Dravik.Util")
      .StaticProperty<&Util::DataPath>("DataPath")
      .StaticProperty<&Util::AssetDirectory>("AssetDirectory")
      .StaticProperty<&Util::BundleDirectory>("BundleDirectory")
      .StaticMethod<[] { return Util::AppContentPath(); },
                    [](bool isCommon) { return Util::AppContentPath(isCommon); }>("AppContentPath")
      .StaticProperty<&Util::StreamingBundleDirectory>("StreamingBundleDirectory")
      .StaticMethod<&Util::GetBundleLocalPathByName>("GetBundleLocalPathByName")
      .StaticMethod<&Util::GetKestroBundleLocalPath>("GetKestroBundleLocalPath")
      .StaticMethod<&Util::GetKestroBundleStreamingPath>("GetKestroBundleStreamingPath")
      .StaticProperty<&Util::LanguageDirectory>("LanguageDirectory")
      .StaticProperty<&Util::TempCachePath>("TempCachePath")
      .StaticProperty<&Util::CacheFilePath>("CacheFilePath")
      .StaticProperty<&Util::HotUpdateInfoUrl>("HotUpdateInfoUrl")
      .StaticMethod<&Util::md5>("md5")
      .StaticMethod<&Util::md5file>("md5file")
      .StaticMethod<&Util::ClearChild>("ClearChild")
      .StaticMethod<&Util::ClearMemory>("ClearMemory")
      .StaticMethod<&Util::CheckEnvironment>("CheckEnvironment")
      .StaticMethod<&Util::CheckRuntimeFile>("CheckRuntimeFile");
}

// A record the host does not hold yet becomes a new record with the same fields.
void StoreChannelData(ChannelData* data) {
  if (!data) {
    AppData::SetChannelData(nullptr);
    return;
  }
  if (AppData::Holds(data)) return;
  auto copy = std::make_shared<ChannelData>();
  copy->set_name(data->name());
  copy->ChannelID = data->ChannelID;
  copy->Version = data->Version;
  copy->Branch = data->Branch;
  copy->Svn = data->Svn;
  copy->ModuleCtl = data->ModuleCtl;
  copy->AppName = data->AppName;
  AppData::SetChannelData(std::move(copy));
}

void BindRecords(lua::Binder& bind) {
  bind.Class<ChannelData>("ChannelData")
      .Field<&ChannelData::ChannelID>("ChannelID")
      .Field<&ChannelData::Version>("Version")
      .Field<&ChannelData::Branch>("Branch")
      .Field<&ChannelData::Svn>("Svn")
      .Field<&ChannelData::ModuleCtl>("ModuleCtl")
      .Field<&ChannelData::AppName>("AppName")
      .Method<&ChannelData::ToString>("ToString");
  bind.Class<HotUpdateData>("HotUpdateData")
      .Field<&HotUpdateData::MinVersion>("MinVersion")
      .Field<&HotUpdateData::Version>("Version")
      .Field<&HotUpdateData::MinSvnVersion>("MinSvnVersion")
      .Field<&HotUpdateData::SvnVersion>("SvnVersion")
      .Field<&HotUpdateData::DownLoadURL>("DownLoadURL")
      .Field<&HotUpdateData::ServerURL>("ServerURL")
      .Field<&HotUpdateData::BDicPath>("BDicPath")
      .Field<&HotUpdateData::VDic>("VDic")
      .Method<&HotUpdateData::GetVersionsPath>("GetVersionsPath")
      .Method<&HotUpdateData::ToString>("ToString");
  bind.Class<AppData>("AppData")
      .StaticProperty<[]() -> ChannelData* { return AppData::ChannelData().get(); }, &StoreChannelData>(
          "ChannelData")
      .StaticProperty<&AppData::HotUpdateData, &AppData::SetHotUpdateData>("HotUpdateData");
}

void BindLogger(lua::Binder& bind) {
  bind.Enum<LogLevel>("LogLevel", {{"DebugLevel", LogLevel::DebugLevel},
                                   {"InformationLevel", LogLevel::InformationLevel},
                                   {"WarningLevel", LogLevel::WarningLevel},
                                   {"ErrorLevel", LogLevel::ErrorLevel},
                                   {"FatalLevel", LogLevel::FatalLevel},
                                   {"None", LogLevel::None}});
  bind.Class<Logger>("Logger")
      .StaticProperty<&Logger::Level, &Logger::SetLevel>("Level")
      .StaticMethod<&Logger::Trace>("Trace")
      .StaticMethod<&Logger::Log>("Log")
      .StaticMethod<&Logger::Infor>("Infor")
      .StaticMethod<&Logger::Warning>("Warning")
      .StaticMethod<&Logger::Error>("Error")
      .StaticMethod<&Logger::Fatal>("Fatal");
}

void BindPersistentDataMgr(lua::Binder& bind) {
  using P = PersistentDataMgr;
  bind.Class<P>("PersistentDataMgr")
      .StaticField<&P::Version>("Version")
      .StaticMethod<[](std::string_view key) { return P::GetInt(key); },
                    [](std::string_view key, std::int32_t value) { return P::GetInt(key, value); }>("GetInt")
      .StaticMethod<[](std::string_view key) { return P::GetFloat(key); },
                    [](std::string_view key, float value) { return P::GetFloat(key, value); }>("GetFloat")
      .StaticMethod<[](std::string_view key) { return P::GetString(key); },
                    [](std::string_view key, std::string_view value) { return P::GetString(key, value); }>(
          "GetString")
      .StaticMethod<&P::SetInt>("SetInt")
      .StaticMethod<&P::SetFloat>("SetFloat")
      .StaticMethod<&P::SetString>("SetString")
      .StaticMethod<&P::HasKey>("HasKey")
      .StaticMethod<&P::DeleteKey>("DeleteKey")
      .StaticMethod<&P::DeleteAll>("DeleteAll")
      .StaticMethod<&P::Save>("Save");
}

void BindCommonUtils(lua::Binder& bind) {
  using U = CommonUtils;
  bind.Class<U>("CommonUtils")
      .StaticMethod<&U::GetFileContent>("GetFileContent")
      .StaticMethod<&U::SaveFileContent>("SaveFileContent")
      .StaticMethod<&U::SaveToFile>("SaveToFile")
      .StaticMethod<&U::SaveKeyFile>("SaveKeyFile")
      .StaticMethod<&U::GetByFile>("GetByFile")
      .StaticMethod<&U::DelByFile>("DelByFile")
      .StaticMethod<&U::GetPlayerInfo>("GetPlayerInfo")
      .StaticMethod<&U::SavePlayerInfo>("SavePlayerInfo")
      .StaticMethod<&U::GetKeyCodeNum>("GetKeyCodeNum")
      .StaticMethod<&U::TransformNetSpeedStr>("TransformNetSpeedStr")
      .StaticMethod<&U::CompareVersion>("CompareVersion")
      .StaticMethod<&U::CreateMD5Hash>("CreateMD5Hash")
      .StaticMethod<&U::EscapeURL>("EscapeURL")
      .StaticMethod<&U::ReportException>("ReportException");
}

void BindLanguages(lua::Binder& bind) {
  using L = CorvanaLabelLanguageData;
  bind.Class<L>("CorvanaLabelLanguageData")
      .Field<&L::language>("language")
      .Property<[](const L& data) {
        auto sections = std::make_shared<ScriptMap>();
        for (const auto& [name, labels] : data.allLabelData) {
          sections->Add(name, ScriptValue::Record(ScriptMap::OfTexts(labels)));
        }
        return sections;
      }>("allLabelData")
      .StaticField<&L::keyValPattern>("keyValPattern");
  using M = MultiLanguageUtil;
  bind.Class<M>("MultiLanguageUtil")
      .StaticMethod<[](std::string_view path, std::string_view language) {
        return ScriptMap::OfTexts(M::FindLableInfoByPath(path, language));
      }>("FindLableInfoByPath")
      .StaticMethod<&M::ReadLanguageLabelInfo>("ReadLanguageLabelInfo")
      .StaticMethod<&M::GetCSLocalizableText>("GetCSLocalizableText")
      .StaticMethod<&M::GetPlayerLanguageShort>("GetPlayerLanguageShort")
      .StaticMethod<&M::GetSupportLanguage>("GetSupportLanguage")
      .StaticMethod<&M::GetCommonLanguage>("GetCommonLanguage")
      .StaticMethod<&M::GetSystemLanguageShort>("GetSystemLanguageShort")
      .StaticMethod<&M::FindLanguageShort>("FindLanguageShort");
}

}  // namespace

void BindCoreServices(engine::lua::State& state) {
  BindScriptMap(state);
  lua::Binder bind(state);
  BindTablaConst(bind);
  BindAppConst(bind);
  BindEditorTables(bind);
  BindUtil(bind);
  BindRecords(bind);
  BindLogger(bind);
  BindPersistentDataMgr(bind);
  BindCommonUtils(bind);
  BindLanguages(bind);
}

}  // namespace tabla
