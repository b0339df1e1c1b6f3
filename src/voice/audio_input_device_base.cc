/*
 * Logs a listener's exception with its component type, event and object name, for Raise's catch
 * block.
 */
#include "voice/audio_input_device_base.h"

#include <fmt/format.h>

#include "engine/base/log.h"

namespace tabla::voice {

void AudioInputDeviceBase::LogListenerError(const char* event, const char* what) const {
  engine::Log::Exception(what, fmt::format("{}.{} listener on '{}'", type_name(), event, object_name()));
}

}  // namespace tabla::voice
