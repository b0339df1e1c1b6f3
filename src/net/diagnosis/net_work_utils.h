// NetWorkUtils: the network diagnosis helpers the scripts and the diagnosis dialog use: reachability,
// the Android internet permission, name resolution to one address text, and a ping with a time limit.
//
// ResolveHostNameToIP gives the first IPv4 or IPv6 address of a name (IPv4 as a.b.c.d; IPv6 as its
// sixteen bytes in lower-case hex pairs, ":" between pairs of bytes, no zero compression), or ""
// with `error` = "{code}>>{message}" when the name does not resolve (codes: 11001 host not found,
// 11002 try again, 11003 no recovery, 11004 no data; "" asks no resolver). Names go to getaddrinfo
// only, never to a shell or a program.
//
// PingCheck is a routine (started by its caller) that pings the resolved address and polls it every
// 0.1 s of real time, at most 52 times; `callback(time, error)` then gets the round trip in
// milliseconds, or -1 when it never came, and the resolution error text.
#pragma once

#include <functional>
#include <string>
#include <tuple>

#include "engine/scene/routine.h"

namespace tabla {

class NetWorkUtils {
 public:
  static constexpr const char* NET_WORK_PERMISSION = "android.permission.INTERNET";
  static constexpr int kPingPolls = 52;

  // Makes the diagnosis dialog (NetWorkDetectionView) from TablaConst::NetDetectionViewPath under the UI
  // root; a template that does not load is an error line.
  static void OpenNetworkDetection(bool canSkip);
  static bool IsConnectedNetwork();
  // Asks the current activity; any failure of the Java calls is false.
  static bool HasNetWorkPermission();
  static void RequestNetWorkPermission();
  static std::string ResolveHostNameToIP(const std::string& host, std::string& error);
  // The scripts' form: the address and the error text.
  static std::tuple<std::string, std::string> ResolveHostNameToIP(const std::string& host);
  static engine::Routine PingCheck(std::string hostName, std::function<void(int, const std::string&)> callback);
};

}  // namespace tabla
