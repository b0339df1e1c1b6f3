// LogsFixture: a virtual-clock world, the core's test setting, a fixed time zone and a local clock
// the test sets, with the daily log's statics back at their start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/logs/ad_local_log.h"
#include "core/logs/game_log_util.h"
#include "core/logs/local_clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "support/core_env.h"

namespace tabla::testing {

// Sets TZ for the life of the object.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(zone);
  }
  ~TimeZone() { old_ ? Set(old_->c_str()) : (unsetenv("TZ"), tzset()); }
  static void Set(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Seconds since 1970 of a local date and time in the current zone.
inline std::time_t LocalInstant(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class LogsFixture : public ::testing::Test {
 protected:
  explicit LogsFixture(const char* zone = "Asia/Manila") : zone_(zone) {
    ADLocalLog::caches.clear();
    ADLocalLog::isEnable = false;
    ADLocalLog::logUrl.clear();
    LocalClock::SetSource([this] { return now; });
  }
  ~LogsFixture() override {
    if (object) engine::Destroy(object.get());
    world.Step();
    GameLogUtil::CloseLogFile();
    GameLogUtil::SetRootPath("");
    LocalClock::SetSource(nullptr);
    ADLocalLog::caches.clear();
  }

  ADLocalLog* StartLog() {
    engine::GameObject* root = engine::GameObject::Create("TablaClient");
    object = engine::Handle<engine::GameObject>(root);
    return root->AddComponent<ADLocalLog>();
  }
  // Frames of 1/30 s for `seconds`.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) world.Step();
  }
  std::string LogFolder() const { return ADLocalLog::basePath; }

  TimeZone zone_;
  CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  engine::Handle<engine::GameObject> object;
  std::time_t now = 0;
};

}  // namespace tabla::testing
