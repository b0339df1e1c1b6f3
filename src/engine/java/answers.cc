/*
 * Answers simulated Java calls from fixture facts, engine settings and the host system, without a
 * device. Answers() maps "class#method" to a plain function, and FindAnswer is how the bridge
 * looks one up once no fixture rule has matched. An answer reads its arguments and services from
 * the Call, then returns a Value or throws a Java exception. Those that stand for a Java callback
 * send a message through the bridge, which holds it until the call itself is journaled.
 * RequestRecord writes a fact back, so a later permission check sees the change.
 */
#include "engine/java/answers.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/java/bridge.h"
#include "engine/java/declarations.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"
#include "engine/ui/input/clipboard.h"

namespace engine::java {
namespace {

using namespace classes;

// The result of such a call is void; what the app waits for is the message, sent here for the next
// frame with the fact's text, or the fallback when the fact is missing.
Value SendFact(Call& c, const char* method, const char* fact, const char* fallback) {
  c.bridge.Send({"Tovenkit", method, c.fixture.FactString(fact, fallback), 1});
  return Value();
}

Value Contact(Call& c) {
  // This reads the fact "contact", while getContact below answers from the separate fact
  // "contactList".
  nlohmann::json contact = c.fixture.Fact("contact");
  // A string fact goes out unchanged, so a test can send malformed text on purpose; an object such
  // as {"id": 7} is serialized first, and a missing fact becomes an empty object.
  std::string text = contact.is_string() ? contact.get<std::string>()
                     : contact.is_null() ? "{}"
                                         : contact.dump();
  c.bridge.Send({"Tovenkit", "OnPickContactFinished", text, 1});
  return Value();
}

Value Download(Call& c) {
  nlohmann::json steps = c.fixture.Fact("downloadProgress");
  // Anything but an array falls back to the default steps, whereas an empty array is kept and
  // sends no progress at all.
  if (!steps.is_array()) steps = {"0", "50", "100"};
  // Each step is delayed one frame more than the one before: "0" arrives after 1 frame, "50" after
  // 2 and "100" after 3. A number in the fact is sent as its text, so 50 and "50" look alike to
  // the receiver.
  int frames = 1;
  for (const auto& step : steps)
    c.bridge.Send(
        {"Tovenkit", "OnDownloadChange", step.is_string() ? step.get<std::string>() : step.dump(), frames++});
  return Value();
}

// The elements start as empty strings. A slot that is not set afterwards makes StartVibrator
// throw, because Decimal refuses empty text.
Value NewArray(Call& c) {
  const Value& cls = c.args[0];
  if (cls.is_null() || !cls.object() || cls.object()->describes != kString)
    throw Exception("java.lang.IllegalArgumentException", "only String[] arrays are simulated");
  if (c.args[1].int_value() < 0)
    throw Exception("java.lang.NegativeArraySizeException", std::to_string(c.args[1].int_value()));
  return Value::StringArray(std::vector<std::string>(static_cast<size_t>(c.args[1].int_value())));
}

Value SetArray(Call& c) {
  Value array = c.args[0];
  if (array.is_null()) throw Exception("java.lang.NullPointerException", "Array.set on null");
  if (array.type() != Type::StringArray)
    throw Exception("java.lang.IllegalArgumentException", "Argument is not an array");
  int index = c.args[1].int_value();
  auto& items = array.mutable_strings();
  // The sign is tested before the cast, since -1 as a size_t would turn into a huge index. With 3
  // items the valid indexes are 0 to 2.
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    throw Exception("java.lang.ArrayIndexOutOfBoundsException",
                    "length=" + std::to_string(items.size()) + "; index=" + std::to_string(index));
  if (!c.args[2].is_null() && c.args[2].type() != Type::String)
    throw Exception("java.lang.IllegalArgumentException", "array element type mismatch");
  items[static_cast<size_t>(index)] = c.args[2].string();
  return Value();
}

// Parses a whole decimal number or throws; `what` names the argument in the message.
int64_t Decimal(const std::string& text, const char* what) {
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so a stale ERANGE
  // from earlier code would be taken for a failure here.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Empty text needs its own test, because strtoll stops at once on the terminator and returns 0.
  // For "12ms" it stops at 'm', so *end is not the terminator and the call throws.
  if (text.empty() || *end != '\0' || errno == ERANGE)
    throw Exception("java.lang.NumberFormatException",
                    std::string("For input string: \"") + text + "\" (" + what + ")");
  return v;
}

// Checks the arguments and does nothing else: timings and amplitudes come as decimal text and pair
// up by index, so {"0", "200"} with {"0", "255"} passes.
Value StartVibrator(Call& c) {
  const auto& timings = c.args[0].strings();
  const auto& amplitudes = c.args[1].strings();
  if (timings.size() != amplitudes.size())
    throw Exception("java.lang.IllegalArgumentException",
                    "timing and amplitude arrays must be of equal length");
  for (const auto& t : timings)
    if (Decimal(t, "timing") < 0)
      throw Exception("java.lang.IllegalArgumentException", "timings must all be >= 0");
  // Zero is allowed here, as a silent segment of the pattern, while StartVibratorOnce refuses it.
  for (const auto& a : amplitudes) {
    int64_t v = Decimal(a, "amplitude");
    if (v < 0 || v > 255)
      throw Exception("java.lang.IllegalArgumentException", "amplitudes must all be between 0 and 255");
  }
  // The parsed value is dropped; the call is there to throw on a repeat that is not a number.
  Decimal(c.args[2].string(), "repeat");
  return Value();
}

Value StartVibratorOnce(Call& c) {
  if (Decimal(c.args[0].string(), "milliseconds") <= 0)
    throw Exception("java.lang.IllegalArgumentException", "timing must be positive");
  int64_t amplitude = Decimal(c.args[1].string(), "amplitude");
  // -1 is Android's DEFAULT_AMPLITUDE, so the accepted values are -1 and 1 to 255; 0 and 256 both
  // throw.
  if (amplitude != -1 && (amplitude < 1 || amplitude > 255))
    throw Exception("java.lang.IllegalArgumentException",
                    "amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
  return Value();
}

Value Permission(Call& c) {
  // Android's codes: 0 is PERMISSION_GRANTED and -1 is PERMISSION_DENIED.
  return Value::Int(PermissionGranted(c.fixture, c.args[0].string()) ? 0 : -1);
}

// Plays the user accepting the microphone prompt. The grant is stored in the table that
// PermissionGranted reads, so checkCallingOrSelfPermission for RECORD_AUDIO gives 0 from then on,
// even if the table denied it before. With grantOnRequest false the table stays as it was.
Value RequestRecord(Call& c) {
  if (c.fixture.FactBool("grantOnRequest", true)) {
    nlohmann::json table = c.fixture.Fact("permissions");
    // A missing or malformed table is replaced by an empty object, since assigning by key to
    // another JSON type would throw.
    if (!table.is_object()) table = nlohmann::json::object();
    table["android.permission.RECORD_AUDIO"] = true;
    c.fixture.SetFact("permissions", table);
  }
  return Value();
}

Value IsInstalled(Call& c) {
  nlohmann::json list = c.fixture.Fact("installedPackages");
  if (list.is_array())
    for (const auto& p : list)
      if (p.is_string() && p.get<std::string>() == c.args[0].string()) return Value::Boolean(true);
  return Value::Boolean(false);
}

// Built once, on first use. The key holds no signature, so overloads of a method would share one
// answer, and adding the same key twice keeps the later function. Answer is a plain function
// pointer, so the lambdas must not capture.
const std::unordered_map<std::string, Answer>& Answers() {
  static const std::unordered_map<std::string, Answer> table = [] {
    std::unordered_map<std::string, Answer> t;
    auto add = [&t](const char* cls, const char* method, Answer a) {
      t[std::string(cls) + "#" + method] = a;
    };
    add(kTovenkitCtr, "getBattery",
        [](Call& c) { return Value::Int(static_cast<int32_t>(c.fixture.FactInt("battery", 100))); });
    add(kTovenkitCtr, "getWifiState",
        [](Call& c) { return Value::Int(static_cast<int32_t>(c.fixture.FactInt("wifiState", 1))); });
    add(kTovenkitCtr, "getContact",
        [](Call& c) { return Value::String(c.fixture.FactString("contactList", "")); });
    add(kTovenkitCtr, "isNotifyEnabled",
        [](Call& c) { return Value::Boolean(c.fixture.FactBool("notifyEnabled", true)); });
    add(kTovenkitCtr, "GetLocation",
        [](Call& c) { return Value::String(c.fixture.FactString("location", "")); });
    add(kTovenkitCtr, "getSysLocation",
        [](Call& c) { return Value::String(c.fixture.FactString("location", "")); });
    add(kTovenkitCtr, "isGpsEnable",
        [](Call& c) { return Value::Boolean(c.fixture.FactBool("gpsEnabled", true)); });
    add(kTovenkitCtr, "getAndroidID",
        [](Call& c) { return Value::String(c.fixture.FactString("androidId", "5f1c9e0a2b7d4c31")); });
    add(kTovenkitCtr, "GetFreeDiskSpace", [](Call& c) {
      // The default is computed before FactInt runs, so the file system is asked even when the
      // fact is set.
      return Value::Long(
          c.fixture.FactInt("freeDiskSpace", FreeDiskSpace(Application::persistentDataPath())));
    });
    add(kTovenkitCtr, "pickImageFromGallery",
        [](Call& c) { return SendFact(c, "OnPickImage", "pickImage", "Cancelled"); });
    add(kTovenkitCtr, "takeCameraShot",
        [](Call& c) { return SendFact(c, "OnCameraFinished", "cameraImage", "Cancelled"); });
    add(kTovenkitCtr, "pickContact", &Contact);
    add(kTovenkitCtr, "showConfirm",
        [](Call& c) { return SendFact(c, "OnDialogPress", "dialogAnswer", "Yes"); });
    add(kTovenkitCtr, "rateThisApp",
        [](Call& c) { return SendFact(c, "OnRatePress", "rateAnswer", "Later"); });
    add(kTovenkitCtr, "wasLaunchedFromNotification",
        [](Call& c) { return Value::Boolean(c.fixture.FactBool("launchedFromNotification", false)); });
    add(kTovenkitCtr, "getLocale",
        [](Call& c) { return Value::String(c.fixture.FactString("locale", "PH")); });
    add(kTovenkitCtr, "getLanuageCode",
        [](Call& c) { return Value::String(c.fixture.FactString("languageCode", "en")); });
    add(kTovenkitCtr, "downloadApp", &Download);
    add(kTovenkitCtr, "getAPILevel", [](Call&) {
      return Value::Int(static_cast<int32_t>(Settings::Global().GetInt("platform.apiLevel", 0)));
    });
    add(kClipboardTools, "copyTextToClipboard", [](Call& c) {
      ui::Clipboard::set_text(c.args[0].string());
      return Value();
    });
    add(kClipboardTools, "getTextFromClipboard", [](Call&) { return Value::String(ui::Clipboard::text()); });
    add(kFixAndroidOCrash, "TryFix",
        [](Call&) { return Value::Boolean(Settings::Global().GetBool("platform.fixAndroidOCrash", false)); });
    // With sdkObject false the app gets null, and a later instance call on it ends in the bridge's
    // NullPointerException.
    add(kMainActivity, "getSDkObj", [](Call& c) {
      return c.fixture.FactBool("sdkObject", true) ? Value::Object(c.bridge.Singleton(kGameSdk))
                                                   : Value::Null();
    });
    add(kMainActivity, "checkCallingOrSelfPermission", &Permission);
    // The object is of class kMainActivity, not kPlayer. Instance calls resolve against the
    // object's own class, which is how checkCallingOrSelfPermission is found on it.
    add(kPlayer, "currentActivity", [](Call& c) { return Value::Object(c.bridge.Singleton(kMainActivity)); });
    add(kLineSDK, "currentActivity", [](Call& c) { return Value::Object(c.bridge.Singleton(kLineSDK)); });
    // Each construction makes a new object with its own id, unlike the shared one behind the
    // currentActivity field.
    add(kLineSDK, "<init>", [](Call& c) { return Value::Object(c.bridge.NewObject(kLineSDK)); });
    add(kGameSdk, "Init",
        [](Call& c) { return Value::Int(static_cast<int32_t>(c.fixture.FactInt("sdkInitResult", 0))); });
    add(kGameSdk, "StartVibrator", &StartVibrator);
    add(kGameSdk, "StartVibratorOnce", &StartVibratorOnce);
    add(kGoogleScore, "GoScorePage",
        [](Call& c) { return Value::String(c.fixture.FactString("scorePageAnswer", "true")); });
    add(kShare, "IsInstalled", &IsInstalled);
    add(kShare, "InitFacebookShare", [](Call&) { return Value::Boolean(true); });
    // The setting wins; when it is empty the environment is read again at each call.
    add(kUtil, "getSystemLanguage", [](Call&) {
      std::string configured = Settings::Global().GetString("platform.systemLanguage");
      return Value::String(configured.empty() ? LocaleLanguage() : configured);
    });
    add(kUtil, "RequestRecordPermission", &RequestRecord);
    add(kReflectArray, "newInstance", &NewArray);
    add(kReflectArray, "set", &SetArray);
    add(kString, "<init>", [](Call& c) { return Value::String(c.args[0].string()); });
    return t;
  }();
  return table;
}

}  // namespace

Answer FindAnswer(std::string_view class_name, std::string_view method) {
  auto it = Answers().find(std::string(class_name) + "#" + std::string(method));
  return it == Answers().end() ? nullptr : it->second;
}

std::string LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so the next one is tried.
    if (!value || !*value) continue;
    std::string_view locale(value);
    // This must come before the cut below, which would turn "C.UTF-8" into the language "c".
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
    // Cuts at the first separator: "pt_BR.UTF-8" gives "pt" and "sr@latin" gives "sr". Without a
    // separator the position is npos and the whole name is kept.
    std::string language(locale.substr(0, locale.find_first_of("_.@-")));
    for (char& c : language)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return language;
  }
  return std::string();
}

int64_t FreeDiskSpace(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return 0;
  // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize: 1000
  // blocks of 4096 bytes give 4096000. Both are widened first so that the product is computed in
  // 64 bits.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

bool PermissionGranted(const Fixture& fixture, std::string_view permission) {
  nlohmann::json table = fixture.Fact("permissions");
  if (table.is_object()) {
    auto it = table.find(permission);
    // A boolean entry beats the defaults below, so {"android.permission.INTERNET": false} denies
    // it. An entry of another type is ignored and the defaults decide.
    if (it != table.end() && it->is_boolean()) return it->get<bool>();
  }
  return permission == "android.permission.INTERNET" ||
         permission == "android.permission.ACCESS_WIFI_STATE" ||
         permission == "android.permission.ACCESS_NETWORK_STATE";
}

}  // namespace engine::java
