/*
 * Runs a location request as a coroutine on the singleton and turns its outcome into one flat
 * event for the scripts. StartGPS starts Locate, which checks the user's setting, starts the
 * service, polls its status and hands the result to Report. StopGPS is separate: Locate leaves the
 * service running after success and failure alike.
 */
#include "platform/services/kestro_gps_server.h"

#include "core/base/logger.h"
#include "engine/device/device.h"
#include "platform/native/native_event_const.h"
#include "platform/native/sdk_mgr.h"
#include "platform/native/text_object.h"

namespace tabla {

using engine::LocationService;

void KestroGPSServer::StartGPS() {
  Instance()->StartGPSCoroutine();
}

void KestroGPSServer::StartGPSCoroutine() {
  StartCoroutine(Locate(), "KestroGPSServer.Locate");
}

void KestroGPSServer::StopGPS() {
  LocationService::Stop();
}

engine::Routine KestroGPSServer::Locate() {
  if (!LocationService::isEnabledByUser()) {
    engine::Device::RequestUserPermission(kPermission);
    if (firstWakeUp) Report(false);
    firstWakeUp = true;
    co_return;
  }
  LocationService::Start(10, 10);
  // Each pass suspends for a second, so frames go on meanwhile; if the status changes during the
  // third wait, the loop ends with counter at 17.
  int counter = 20;
  while (LocationService::status() == LocationService::Status::Initializing && counter >= 1) {
    co_await engine::WaitForSeconds(1);
    --counter;
  }
  const bool timed_out = counter == 0;
  if (timed_out) {
    gps_info = kTimeOutText;
    Logger::Infor(gps_info);
  }
  if (timed_out || LocationService::status() == LocationService::Status::Failed) {
    Report(false);
    co_return;
  }
  Report(true, LocationService::longitude(), LocationService::latitude());
}

void KestroGPSServer::Report(bool success, float longitude, float latitude) {
  NativeEventArgs args;
  // Both outcomes write the same keys in the same order; a failure is told by stateCode "1" and
  // reason "-1".
  args.emplace_back("stateCode", std::string(success ? "0" : "1"));
  args.emplace_back(NativeEventConst::EVENT_ID_KEY, std::string("OnGetLocation"));
  if (success) {
    args.emplace_back("longitude", longitude);
    args.emplace_back("latitude", latitude);
  } else {
    args.emplace_back("longitude", std::string("0"));
    args.emplace_back("latitude", std::string("0"));
  }
  args.emplace_back("precision", std::string());
  args.emplace_back("source", std::string());
  args.emplace_back("address", std::string());
  args.emplace_back("reason", std::string(success ? "" : "-1"));
  SDKMgr::Instance()->NotifyWritten("OnGetLocation", WriteEventMap(args));
}

}  // namespace tabla
