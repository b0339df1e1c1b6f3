/*
 * Feeds the simulated Java bridge, device, screen and SDKs from command lines. RunPlatformCommand
 * picks a handler by the first word and passes on the same stream, so each handler reads its own
 * words from where the last read stopped. Malformed input is reported in the log, with the usage
 * text where no form matches. AddPlatformCommands puts the four verbs in the player's table, and
 * ConfigureSimulatedPlatform sets the starting state.
 */
#include "engine/player/platform_commands.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/screen_buffer.h"
#include "engine/java/bridge.h"
#include "engine/java/declarations.h"
#include "engine/java/journal.h"
#include "engine/player/app_player.h"
#include "engine/player/command_table.h"
#include "engine/scene/application.h"
#include "engine/sdk/app_platform.h"
#include "engine/sdk/attribution.h"
#include "engine/sdk/social.h"

namespace engine {
namespace {

// Takes the remainder with its inner blanks and drops the leading ones. At the end of the stream
// the read fails and the result is empty.
std::string Rest(std::istringstream& in) {
  std::string text;
  std::getline(in >> std::ws, text);
  return text;
}

// The declared result type of CLASS.METHOD; false when no such member is declared.
bool DeclaredResult(const std::string& cls, const std::string& method, java::Type* type) {
  // The first declaration matching both names decides the type. A constructor counts as returning
  // an object, whatever its descriptor says.
  for (const auto& m : java::DeclaredMembers()) {
    if (m.class_name != cls || m.name != method) continue;
    *type = m.kind == java::MemberKind::Constructor ? java::Type::Object : java::ResultType(m.descriptor);
    return true;
  }
  return false;
}

void JavaCommand(std::istringstream& in) {
  std::string verb;
  in >> verb;
  if (verb == "handles") {
    Log::Info(fmt::format("java handles open={}", java::Bridge::Get().OpenHandles()));
    return;
  }
  std::string a, b;
  in >> a >> b;
  std::string text = Rest(in);
  if (verb == "send" && !a.empty() && !b.empty()) {
    java::Bridge::Get().Send({a, b, text, 1});
    return;
  }
  // An undeclared member is refused for both verbs, though only reply uses the type, so a misspelt
  // name is reported at once.
  if ((verb == "reply" || verb == "throw") && !a.empty() && !b.empty()) {
    java::Type type;
    if (!DeclaredResult(a, b, &type)) {
      Log::Error(fmt::format("java {}: {}.{} is not a declared Java member", verb, a, b));
      return;
    }
    java::Rule rule;
    rule.class_name = a;
    rule.method = b;
    if (verb == "throw") {
      rule.throw_text = text;
    } else {
      nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
      if (value.is_discarded()) {
        Log::Error("java reply: the answer is not JSON");
        return;
      }
      try {
        // A trial conversion whose result is dropped: it only checks that the JSON fits the
        // declared type, so a mismatch is logged now and no rule is added. The rule keeps the JSON
        // itself.
        java::Value::FromJson(type, value);
      } catch (const std::invalid_argument& e) {
        Log::Error(fmt::format("java reply {}.{}: {}", a, b, e.what()));
        return;
      }
      rule.result = value;
    }
    java::Fixture::Global().AddRule(std::move(rule));
    return;
  }
  Log::Error(
      "player: usage: java reply CLASS METHOD JSON | java throw CLASS METHOD TEXT | java send OBJECT METHOD "
      "TEXT | java handles");
}

void DeviceCommand(std::istringstream& in) {
  std::string key;
  in >> key;
  std::string text = Rest(in);
  if (key.empty() || text.empty()) {
    Log::Error("player: usage: device KEY JSON | device deeplink URL | device location ... | device network ...");
    return;
  }
  if (key == "deeplink") {
    Device::ActivateDeepLink(text);
    return;
  }
  if (key == "location") {
    if (!LocationService::SetScript(text))
      Log::Error("player: usage: device location off | initializing SECONDS | failed | fix LAT LON");
    return;
  }
  if (key == "network") {
    // The word is stored as a plain string, so it is written without quotes: device network wifi.
    // Through the general path below, wifi would fail as JSON.
    if (text != "none" && text != "wifi" && text != "carrier") {
      Log::Error("player: usage: device network none | wifi | carrier");
      return;
    }
    java::Fixture::Global().SetFact("reachability", text);
    return;
  }
  // Any other key becomes a fact as it stands; the value must be JSON, so a string needs its
  // quotes. The false argument makes parse return a discarded value instead of throwing.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    Log::Error(fmt::format("device {}: the value is not JSON", key));
    return;
  }
  java::Fixture::Global().SetFact(key, std::move(value));
}

void ScreenCommand(std::istringstream& in) {
  std::string verb;
  in >> verb;
  std::string file = Rest(in);
  if (verb != "load" || file.empty()) {
    Log::Error("player: usage: screen load FILE");
    return;
  }
  std::filesystem::path path = file;
  // A relative file is taken from the app folder, not the working folder.
  if (path.is_relative()) path = Application::appFolder() / path;
  std::string error;
  if (!ScreenBuffer::Main().Load(path, &error)) Log::Error(fmt::format("screen load: {}", error));
}

void SdkCommand(std::istringstream& in) {
  std::string sdk, verb;
  in >> sdk >> verb;
  std::string text = Rest(in);
  if (sdk == "attribution" && verb == "changed" && !text.empty()) {
    try {
      sdk::Attribution::ChangeAttribution(sdk::AttributionRecord::FromJson(nlohmann::json::parse(text)));
    } catch (const std::exception& e) {
      Log::Error(fmt::format("sdk attribution changed: {}", e.what()));
    }
    return;
  }
  if (sdk == "attribution" && verb == "deferred" && !text.empty()) {
    sdk::Attribution::DeliverDeferredDeeplink(text);
    return;
  }
  if (sdk == "push" && !verb.empty()) {
    // The first blank split the argument, so its halves are joined again: {"a": 1} arrives as
    // {"a": and 1}, and becomes {"a": 1}. A run of blanks at the split shrinks to one.
    std::string json = verb + (text.empty() ? "" : " " + text);
    try {
      sdk::AppPlatform::DeliverMessage(sdk::PushMessage::FromJson(json));
    } catch (const std::exception& e) {
      Log::Error(fmt::format("sdk push: {}", e.what()));
    }
    return;
  }
  if (sdk == "token" && !verb.empty()) {
    sdk::AppPlatform::DeliverToken(verb + (text.empty() ? "" : " " + text));
    return;
  }
  if (sdk == "dynamiclink" && !verb.empty()) {
    sdk::AppPlatform::DeliverDynamicLink(verb + (text.empty() ? "" : " " + text));
    return;
  }
  if (sdk == "social" && verb == "hide" && (text == "true" || text == "false")) {
    sdk::Social::NoticeHide(text == "true");
    return;
  }
  if (sdk == "social" && verb == "answer" && !text.empty()) {
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) {
      Log::Error("sdk social answer: the answer is not JSON");
      return;
    }
    sdk::Social::QueueDialogAnswer(std::move(answer));
    return;
  }
  Log::Error(
      "player: usage: sdk attribution changed JSON | sdk attribution deferred URL | sdk push JSON | sdk token "
      "TEXT | sdk dynamiclink URL | sdk social hide true|false | sdk social answer JSON");
}

}  // namespace

bool RunPlatformCommand(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "java") {
    JavaCommand(in);
  } else if (verb == "device") {
    DeviceCommand(in);
  } else if (verb == "screen") {
    ScreenCommand(in);
  } else if (verb == "sdk") {
    SdkCommand(in);
  } else {
    return false;
  }
  return true;
}

void AddPlatformCommands() {
  for (const char* verb : {"java", "device", "screen", "sdk"})
    PlayerCommands::Add(verb, [verb = std::string(verb)](AppPlayer&, const std::string& args) {
      // The player has cut the verb off, so the line is rebuilt for RunPlatformCommand. Its result
      // is ignored because the four verbs registered here are the ones it knows.
      RunPlatformCommand(verb + " " + args);
    });
}

// AppPlayer's constructor calls this after the settings are global and before the world is built.
void ConfigureSimulatedPlatform(const PlayerOptions& options) {
  java::Journal::Global().ConfigureFromSettings();
  java::Fixture::Global().LoadFromSettings();
  Device::SetLaunchUrl(options.deep_link);
  InstallCameraRaster();
}

}  // namespace engine
