// Message: one event of a connection, queued by its receive thread for the main thread.
#pragma once

#include <cstdint>
#include <string>

namespace tabla::tcp {

enum class EventType : std::int32_t { Connected = 0, Data = 1, Disconnected = 2 };

struct Message {
  std::int32_t connectionId = 0;
  EventType eventType = EventType::Connected;
  // For Data the packet content (the bytes behind the length field); empty otherwise.
  std::string data;
};

}  // namespace tabla::tcp
