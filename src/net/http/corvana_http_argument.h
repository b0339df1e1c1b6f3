// CorvanaHttpArgument: an HTTP request described by protocol, host, port, path and an ordered set
// of text arguments, delivered under the request id CommandID().
//
// URL(): Protocol + "://" + Host + ":" + Port + "/" + API. ArgumentText(): name=value pairs joined
// by "&" in the order they were added, as they are: callers escape names and values themselves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tabla::net {

class CorvanaHttpArgument {
 public:
  using Arguments = std::vector<std::pair<std::string, std::string>>;

  CorvanaHttpArgument(std::string cmdId, std::string host, std::string api);
  CorvanaHttpArgument(std::string cmdId, std::string host, std::int32_t port, std::string api);
  CorvanaHttpArgument(std::string cmdid, std::string protocol, std::string host, std::int32_t port,
                      std::string api);

  const std::string& CommandID() const { return m_iCmdId; }
  const Arguments& Args() const { return m_pArgs; }

  // A name that is already present throws std::invalid_argument.
  void addArgument(const std::string& key, const std::string& value);
  void addArgument(const std::string& key, const char* value) { addArgument(key, std::string(value)); }
  // Decimal text.
  void addArgument(const std::string& key, int value);
  // The float's default text: up to 7 significant digits, shortest form ("0.1", "1E+10").
  void addArgument(const std::string& key, float value);
  // A script number: integral values as decimal text, others as float text.
  void addArgument(const std::string& key, double value);

  std::string URL() const;
  std::string ArgumentText() const;

  std::string Protocol = "http";
  std::string Host;
  std::int32_t Port = 80;
  std::string API;

 private:
  std::string m_iCmdId;
  Arguments m_pArgs;
};

// The text of a float as addArgument writes it (seven significant digits, "%.7G"); not the
// shortest round-trip text of core/number_text.h.
std::string ArgumentFloatText(float value);

}  // namespace tabla::net
