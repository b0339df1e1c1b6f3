// AppStartupState (id 0, "AppStartup"): the build's time stamp, the language files, the data wipe
// on a new build and the start of the asset package.
//
// Entering it starts StartCheck on the routine host (a release build, or local hot fix), else
// StartTest (a debug build). StartCheck reads the time stamp from the streaming assets'
// "AppVersion.txt"; when it differs from the stored "DeviceTimeStampKey" or the language folder is
// missing, it starts copying the language files and wipes the preferences and the downloaded data;
// then it runs VersionManager.Init and moves to the update state. StartTest runs VersionManager.Init,
// reads the stamp, copies the language files and stores the stamp without a wipe when they differ,
// and moves straight to the run state.
//
// A missing or broken "AppVersion.txt" gives a random stamp (so the wipe runs), the crash report
// "InitFaild" and an error log. An exception while entering, or inside these routines, shows the
// "InitFaild" dialog with the prefix "StartUp:" (startup_failure.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/corvana_fsm_state.h"
#include "engine/scene/routine.h"

namespace tabla {

class CorvanaFSMStateMachine;

class AppStartupState final : public CorvanaFSMState {
 public:
  explicit AppStartupState(CorvanaFSMStateMachine* machine);

  void Update(float, float) override {}
  void OnEnter(CorvanaFSMState* pre) override;
  void OnLeave(CorvanaFSMState*) override {}

  std::int32_t appTimeStamp = -10000;

  // Copies a streaming asset to a file (created folders, replaced file); a missing source only logs.
  static engine::Routine CopyRawAssetToPath(std::string sourcePath, std::string desPath);
  // Copies "SupportLanguage.txt" and then, without waiting, each supported language's text file
  // from the streaming assets' "CSLanguage/" into the language folder.
  static engine::Routine CopyLanguageFile();

 private:
  engine::Routine StartCheck(std::weak_ptr<void> life);
  engine::Routine StartTest(std::weak_ptr<void> life);
  engine::Routine GetAppTimeStamp(std::weak_ptr<void> life);
  engine::Routine RecoverAppFile();
  // Throws a text naming `file` and the value it could not use.
  void TakeTimeStamp(const std::string& file, const std::string& content);
  bool NeedsLanguageRefresh() const;

  CorvanaFSMStateMachine* machine_;
};

}  // namespace tabla
