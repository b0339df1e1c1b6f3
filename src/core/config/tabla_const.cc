#include "core/config/tabla_const.h"

#include "engine/storage/settings.h"

namespace tabla {
namespace {

std::string Read(const std::optional<std::string>& written, const char* key, const char* fallback) {
  if (written) return *written;
  return engine::Settings::Global().GetString(key, fallback);
}

}  // namespace

std::string TablaConst::IPHost() {
  return Read(ip_host_, kIPHostSetting, kIPHostDefault);
}
void TablaConst::SetIPHost(std::string value) {
  ip_host_ = std::move(value);
}

std::string TablaConst::IPKeyValue() {
  return Read(ip_key_value_, kIPKeyValueSetting, kIPKeyValueDefault);
}
void TablaConst::SetIPKeyValue(std::string value) {
  ip_key_value_ = std::move(value);
}

std::string TablaConst::HotUpdateURLHost() {
  return Read(hot_update_url_host_, kHotUpdateURLHostSetting, kHotUpdateURLHostDefault);
}
void TablaConst::SetHotUpdateURLHost(std::string value) {
  hot_update_url_host_ = std::move(value);
}

std::string TablaConst::HotUpdateURLProtocol() {
  return Read(hot_update_url_protocol_, kHotUpdateURLProtocolSetting, kHotUpdateURLProtocolDefault);
}
void TablaConst::SetHotUpdateURLProtocol(std::string value) {
  hot_update_url_protocol_ = std::move(value);
}

void TablaConst::ForgetWrittenSettings() {
  ip_host_.reset();
  ip_key_value_.reset();
  hot_update_url_host_.reset();
  hot_update_url_protocol_.reset();
}

}  // namespace tabla
