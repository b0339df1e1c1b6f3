/*
 * Looks up names, pings hosts, asks the device about network and permission state, and opens the
 * diagnosis dialog. The functions are static and share no state. OpenNetworkDetection instantiates
 * the dialog, whose check calls back into IsConnectedNetwork and PingCheck; PingCheck in turn
 * resolves through ResolveHostNameToIP and reports to a callback.
 */
#include "net/diagnosis/net_work_utils.h"

#include <fmt/format.h>
#include <sys/socket.h>

#include <memory>

#include "core/base/logger.h"
#include "core/config/tabla_const.h"
#include "core/links/ui_links.h"
#include "engine/assets/resources.h"
#include "engine/device/device.h"
#include "engine/device/network.h"
#include "engine/java/bridge.h"
#include "engine/java/declarations.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "net/diagnosis/net_work_detection_view.h"

namespace tabla {
namespace {

std::string AddressText(const engine::DnsAddress& a) {
  if (a.family == AF_INET) return fmt::format("{}.{}.{}.{}", a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]);
  std::string text;
  // The address ::1 comes out as 0000:0000:0000:0000:0000:0000:0000:0001. Whatever is not AF_INET
  // is read as sixteen bytes here, so the caller must let no other family than AF_INET6 through.
  for (int i = 0; i < 16; i += 2) text += fmt::format("{}{:02x}{:02x}", i == 0 ? "" : ":", a.bytes[i], a.bytes[i + 1]);
  return text;
}

// The activity's checkCallingOrSelfPermission answer (0: granted).
int CheckPermission(engine::java::Bridge& bridge, const engine::java::Value& activity, const char* permission) {
  return bridge
      .Call(activity, "checkCallingOrSelfPermission", engine::java::Type::Int,
            {engine::java::Value::String(permission)})
      .int_value();
}

}  // namespace

void NetWorkUtils::OpenNetworkDetection(bool canSkip) {
  // The component type has to be known to the registry before a template that uses it is loaded
  // and instantiated.
  NetWorkDetectionView::RegisterType();
  std::shared_ptr<engine::Template> view = engine::Resources::LoadTemplate(TablaConst::NetDetectionViewPath);
  if (!view) {
    Logger::Error("NetWorkUtils.OpenNetworkDetection: no template at " + TablaConst::NetDetectionViewPath);
    return;
  }
  engine::GameObject* root = UIRootLink::Get().UIRoot();
  engine::GameObject* go = view->Instantiate(root ? root->transform() : nullptr);
  go->transform()->set_localPosition(engine::Vector3::zero);
  go->transform()->set_localScale(engine::Vector3::one);
  go->SetActive(true);
  // Setting the flag after activation is early enough, since Check reads it only after its first
  // wait and both pings.
  if (auto* detection = go->GetComponent<NetWorkDetectionView>())
    detection->set_canSkip(canSkip);
  else
    Logger::Error("NetWorkUtils.OpenNetworkDetection: the template has no NetWorkDetectionView");
}

bool NetWorkUtils::IsConnectedNetwork() {
  if (engine::Device::internetReachability() != engine::NetworkReachability::NotReachable) return true;
  Logger::Infor("NetWorkUtils: the device reports no network");
  return false;
}

bool NetWorkUtils::HasNetWorkPermission() {
  try {
    engine::java::Bridge& bridge = engine::java::Bridge::Get();
    engine::java::ClassHandle player = bridge.FindClass(engine::java::classes::kPlayer);
    engine::java::Value activity = bridge.GetStaticField(player, "currentActivity", engine::java::Type::Object);
    // This answer alone decides the result. The other two are for the log, yet an exception from
    // either still turns the result into false, as both are asked before the return.
    const bool granted = CheckPermission(bridge, activity, NET_WORK_PERMISSION) == 0;
    const int wifi = CheckPermission(bridge, activity, "android.permission.ACCESS_WIFI_STATE");
    const int network = CheckPermission(bridge, activity, "android.permission.ACCESS_NETWORK_STATE");
    Logger::Warning(fmt::format("ACCESS_WIFI_STATE:{0}ACCESS_NETWORK_STATE:{1}", wifi, network));
    return granted;
  } catch (const std::exception& e) {
    Logger::Warning(std::string("NetWorkUtils.HasNetWorkPermission: ") + e.what());
    return false;
  }
}

void NetWorkUtils::RequestNetWorkPermission() {
  if (!engine::Device::HasUserAuthorizedPermission(NET_WORK_PERMISSION))
    engine::Device::RequestUserPermission(NET_WORK_PERMISSION);
}

std::string NetWorkUtils::ResolveHostNameToIP(const std::string& host, std::string& error) {
  // Clearing first keeps a reused string from carrying an old failure into a lookup that succeeds.
  error.clear();
  engine::DnsResult result = engine::Dns::Resolve(host);
  if (result.error_code != 0) {
    error = fmt::format("{0}>>{1}", result.error_code, result.error_message);
    return "";
  }
  for (const auto& address : result.addresses)
    if (address.family == AF_INET || address.family == AF_INET6) return AddressText(address);
  // A lookup that succeeds without an IPv4 or IPv6 address ends here with an empty error, so an
  // empty address does not imply an error text.
  return "";
}

std::tuple<std::string, std::string> NetWorkUtils::ResolveHostNameToIP(const std::string& host) {
  std::string error;
  std::string address = ResolveHostNameToIP(host, error);
  return {address, error};
}

// Both parameters are taken by value because the routine goes on after suspensions, when a
// caller's temporaries may be gone.
engine::Routine NetWorkUtils::PingCheck(std::string hostName, std::function<void(int, const std::string&)> callback) {
  std::string error;
  const std::string address = ResolveHostNameToIP(hostName, error);
  // A failed lookup does not end the routine: the ping gets the empty address, and the callback
  // later receives the error text with the time.
  auto ping = std::make_unique<engine::Ping>(address);
  int result = -1;
  // isDone is tested before each wait, so a finished ping costs no further pause; 52 waits of 0.1
  // s bound the loop at roughly 5.2 s.
  for (int polls = 0; polls < kPingPolls && !ping->isDone(); ++polls) co_await engine::WaitForSecondsRealtime(0.1);
  // The loop also ends when the polls run out, hence the second test; result then stays -1.
  if (ping->isDone()) result = ping->time();
  // The ping is released first, so none is held while the callback runs.
  ping.reset();
  if (callback) callback(result, error);
}

}  // namespace tabla
