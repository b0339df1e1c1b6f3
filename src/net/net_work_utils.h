// NetWorkUtils: the entry to the network diagnosis dialog. Until the dialog is part of the host,
// opening it only logs the request.
#pragma once

namespace tabla::net {

class NetWorkUtils {
 public:
  static void OpenNetworkDetection(bool canSkip);
};

}  // namespace tabla::net
