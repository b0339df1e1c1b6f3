/*
 * Exposes the two log classes to scripts and makes the log component known to the type registry.
 * The two entry points are separate: RegisterLogTypes acts once per process, while BindLogs fills
 * whichever script state it is given. Most entries bind the C++ function directly, and the two
 * helpers above them adapt the members whose C++ shape does not suit a script.
 */
#include "core/logs/bind_logs.h"

#include <stdexcept>
#include <tuple>

#include "core/logs/ad_local_log.h"
#include "core/logs/game_log_util.h"
#include "engine/lua/binding.h"
#include "engine/scene/type_registry.h"

namespace tabla {
namespace {

namespace lua = engine::lua;

// local ok, startPos, endPos = ADLocalLog.Instance:GetTimeInterval(day, time)
std::tuple<bool, std::int64_t, std::int64_t> TimeInterval(ADLocalLog& self, const std::string& day,
                                                          std::int64_t time) {
  // GetTimeInterval leaves its outputs alone when it finds nothing, so a script then receives
  // false, 0, 0 instead of indeterminate numbers.
  std::int64_t startPos = 0, endPos = 0;
  const bool found = self.GetTimeInterval(day, static_cast<std::time_t>(time), &startPos, &endPos);
  return {found, startPos, endPos};
}

// Fills the getter's place in the RootPath property, so that reading it raises an error while
// assigning it goes to SetRootPath.
std::string RootPathIsSetOnly() {
  throw std::runtime_error("GameLogUtil.RootPath can only be set");
}

}  // namespace

// The flag lets repeated calls through without adding the component type a second time.
void RegisterLogTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<ADLocalLog>();
}

void BindLogs(lua::State& state) {
  lua::Binder bind(state);
  // caches and the paths are bound as the static fields themselves, the same ones that AddLog and
  // Flush work on.
  bind.Class<ADLocalLog>("ADLocalLog")
      .StaticProperty<&ADLocalLog::Instance>("Instance")
      .StaticField<&ADLocalLog::isEnable>("isEnable")
      .StaticField<&ADLocalLog::logUrl>("logUrl")
      .StaticField<&ADLocalLog::basePath>("basePath")
      .StaticField<&ADLocalLog::recordFilePath>("recordFilePath")
      .StaticField<&ADLocalLog::caches>("caches")
      .StaticMethod<&ADLocalLog::AddLog>("AddLog")
      .StaticMethod<&ADLocalLog::IsCanLog>("IsCanLog")
      .StaticMethod<&ADLocalLog::GetFileLength>("GetFileLength")
      .Method<&TimeInterval>("GetTimeInterval")
      .StaticMethod<&ADLocalLog::SendFileToServer>("SendFileToServer")
      .StaticMethod<&ADLocalLog::SendFileSegmentToServer>("SendFileSegmentToServer")
      .StaticMethod<&ADLocalLog::SendSegmentLogFile>("SendSegmentLogFile");
  bind.Class<GameLogUtil>("GameLogUtil")
      .StaticProperty<&RootPathIsSetOnly, &GameLogUtil::SetRootPath>("RootPath")
      .StaticMethod<&GameLogUtil::FileMove>("FileMove")
      .StaticMethod<&GameLogUtil::FileDelete>("FileDelete")
      .StaticMethod<&GameLogUtil::FileExists>("FileExists")
      .StaticMethod<&GameLogUtil::DirectoryCreate>("DirectoryCreate")
      .StaticMethod<&GameLogUtil::DirectoryExist>("DirectoryExist")
      .StaticMethod<&GameLogUtil::DirectoryDelete>("DirectoryDelete")
      .StaticMethod<&GameLogUtil::DirectorySize>("DirectorySize")
      .StaticMethod<&GameLogUtil::Write>("Write")
      .StaticMethod<&GameLogUtil::CloseLogFile>("CloseLogFile")
      .StaticMethod<&GameLogUtil::GetFileLength>("GetFileLength")
      .StaticMethod<&GameLogUtil::SendFileToServer>("SendFileToServer")
      .StaticMethod<&GameLogUtil::SendFileSegmentToServer>("SendFileSegmentToServer");
}

}  // namespace tabla
