// BuglyToolkit: the crash-report wrapper. OnInit reads "buglyAppID" (absent: nothing), sets the
// reporter's debug mode to DebugMode or the local hot-fix switch, starts it and turns its handler
// of uncaught exceptions on. The core's crash reports (CommonUtils.ReportException) go to the same
// reporter, also before it starts.
#pragma once

#include "platform/sdk/sdk_behaviour.h"

namespace tabla {

class BuglyToolkit final : public SDKBehaviour<BuglyToolkit> {
 public:
  void OnInit() override;
  // Makes the reporter the sink of the core's crash reports.
  static void Install();
};

}  // namespace tabla
