// KestroGPSServer: takes one location fix from the engine's location service and reports it to the
// scripts as the native event "OnGetLocation" (keys stateCode, Method, longitude, latitude,
// precision, source, address, reason; the coordinates as single-precision numbers on success, the
// texts "0" on failure).
//
// The routine: with location turned off it asks for the fine-location permission and reports the
// failure only from the second such call on (the first request sets firstWakeUp). Otherwise it
// starts the service (10 m accuracy and update distance) and waits up to 20 s, in steps of one
// second, while the service initialises; a service still initialising then sets gps_info to
// "Init GPS service time out" and the routine reports a failure, as it does for a failed service; a
// running one gives the success report. Exactly one report per routine; the service stays on until
// StopGPS. The routine runs on the singleton's object, so it ends with it.
#pragma once

#include <string>

#include "core/base/singleton_component.h"
#include "engine/scene/routine.h"

namespace tabla {

class KestroGPSServer final : public SingletonComponent<KestroGPSServer> {
 public:
  ENGINE_OBJECT_TYPE("KestroGPSServer")

  std::string gps_info;
  bool firstWakeUp = false;

  static void StartGPS();
  void StartGPSCoroutine();
  static void StopGPS();

  static constexpr const char* kTimeOutText = "Init GPS service time out";
  static constexpr const char* kPermission = "android.permission.ACCESS_FINE_LOCATION";

 private:
  engine::Routine Locate();
  void Report(bool success, float longitude = 0, float latitude = 0);
};

}  // namespace tabla
