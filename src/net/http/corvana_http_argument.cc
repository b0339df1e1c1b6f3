/*
 * Turns the parts of an HTTP request into a URL and an argument text. The numeric addArgument
 * overloads convert their value and end in the string one, which keeps names unique; URL and
 * ArgumentText build their text anew at each call from the current fields.
 */
#include "net/http/corvana_http_argument.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tabla::net {

CorvanaHttpArgument::CorvanaHttpArgument(std::string cmdId, std::string host, std::string api)
    : Host(std::move(host)), API(std::move(api)), m_iCmdId(std::move(cmdId)) {}

CorvanaHttpArgument::CorvanaHttpArgument(std::string cmdId, std::string host, std::int32_t port,
                                         std::string api)
    : Host(std::move(host)), Port(port), API(std::move(api)), m_iCmdId(std::move(cmdId)) {}

CorvanaHttpArgument::CorvanaHttpArgument(std::string cmdid, std::string protocol, std::string host,
                                         std::int32_t port, std::string api)
    : Protocol(std::move(protocol)),
      Host(std::move(host)),
      Port(port),
      API(std::move(api)),
      m_iCmdId(std::move(cmdid)) {}

void CorvanaHttpArgument::addArgument(const std::string& key, const std::string& value) {
  // The throw comes before the append, so a refused duplicate leaves the list unchanged.
  for (const auto& [name, _] : m_pArgs) {
    if (name == key)
      throw std::invalid_argument("CorvanaHttpArgument: the argument \"" + key + "\" was already added");
  }
  m_pArgs.emplace_back(key, value);
}

void CorvanaHttpArgument::addArgument(const std::string& key, int value) {
  addArgument(key, std::to_string(value));
}

void CorvanaHttpArgument::addArgument(const std::string& key, float value) {
  addArgument(key, ArgumentFloatText(value));
}

void CorvanaHttpArgument::addArgument(const std::string& key, double value) {
  // Integral values that fit 64 bits exactly (|v| < 2^63) print as integers.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2233720368547758e18) {
    // The range test makes this cast well defined: 3.0 gives "3", while 2^63 fails it and becomes
    // "9.223372E+18".
    addArgument(key, std::to_string(static_cast<long long>(value)));
  } else {
    // Seven digits remain: 1234.56789 gives "1234.568".
    addArgument(key, ArgumentFloatText(static_cast<float>(value)));
  }
}

std::string CorvanaHttpArgument::URL() const {
  // The port is written even when it is 80. The slash is added here, so an API with its own
  // leading slash yields two.
  return Protocol + "://" + Host + ":" + std::to_string(Port) + "/" + API;
}

std::string CorvanaHttpArgument::ArgumentText() const {
  std::string out;
  for (const auto& [name, value] : m_pArgs) {
    if (!out.empty()) out += '&';
    out += name + "=" + value;
  }
  return out;
}

std::string ArgumentFloatText(float value) {
  // Handled apart because "%G" would print these values as NAN and INF.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

}  // namespace tabla::net
