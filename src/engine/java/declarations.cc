/*
 * Holds the table of Java members the simulation knows and matches calls against it. FindMember
 * filters by class, kind and name, splits the row's descriptor and compares each argument and the
 * result type, and the first fitting row wins. Bridge::Invoke calls it before it looks for any
 * rule or answer, so a member without a row here cannot be called. ResultType then tells the
 * bridge which type to produce, and CallDescriptor spells the signature of a call that fitted
 * nothing. The table is built on first use and not changed afterwards, so pointers to its rows
 * stay valid.
 */
#include "engine/java/declarations.h"

#include <algorithm>
#include <cctype>

#include "engine/java/exception.h"

namespace engine::java {
namespace {

constexpr const char* S = "Ljava/lang/String;";

// Descriptor text for that many String parameters in a row; 0 gives an empty text.
std::string Params(int strings) {
  std::string out;
  for (int i = 0; i < strings; ++i) out += S;
  return out;
}

std::vector<MemberDecl> BuildTable() {
  using namespace classes;
  const auto st = MemberKind::Static;
  const auto in = MemberKind::Instance;
  const std::string str = S;
  // Names must be spelled exactly as the callers and the answer table spell them, odd ones
  // included, because they are compared as text. An answer whose name has no row here is not
  // reached through a call.
  std::vector<MemberDecl> t = {
      // The device plugin's controller.
      {kTovenkitCtr, st, "initBattery", "()V"},
      {kTovenkitCtr, st, "getBattery", "()I"},
      {kTovenkitCtr, st, "initWifi", "()V"},
      {kTovenkitCtr, st, "getWifiState", "()I"},
      {kTovenkitCtr, st, "getContact", "()" + str},
      {kTovenkitCtr, st, "openPhoneMessage", "(" + str + ")V"},
      {kTovenkitCtr, st, "isNotifyEnabled", "()Z"},
      {kTovenkitCtr, st, "jump2Notification", "()V"},
      {kTovenkitCtr, st, "GetLocation", "()" + str},
      {kTovenkitCtr, st, "getSysLocation", "()" + str},
      {kTovenkitCtr, st, "isGpsEnable", "()Z"},
      {kTovenkitCtr, st, "openGPS", "()V"},
      {kTovenkitCtr, st, "openSystemUI", "(" + str + ")V"},
      {kTovenkitCtr, st, "openAppDetailsSetting", "()V"},
      {kTovenkitCtr, st, "getAndroidID", "()" + str},
      {kTovenkitCtr, st, "GetFreeDiskSpace", "()J"},
      {kTovenkitCtr, st, "addImageToGalleryV2", "(" + Params(2) + ")V"},
      {kTovenkitCtr, st, "pickImageFromGallery", "(" + str + ")V"},
      {kTovenkitCtr, st, "takeCameraShot", "(" + str + ")V"},
      {kTovenkitCtr, st, "pickContact", "()V"},
      {kTovenkitCtr, st, "sendEmail", "(" + Params(6) + ")V"},
      {kTovenkitCtr, st, "showConfirm", "(" + Params(4) + ")V"},
      {kTovenkitCtr, st, "showAlert", "(" + Params(3) + ")V"},
      {kTovenkitCtr, st, "rateThisApp", "(" + Params(5) + ")V"},
      {kTovenkitCtr, st, "scheduleLocalNotification", "(" + Params(2) + "II" + str + "Z" + Params(2) + ")V"},
      {kTovenkitCtr, st, "clearLocalNotification", "(I)V"},
      {kTovenkitCtr, st, "clearAllLocalNotifications", "()V"},
      {kTovenkitCtr, st, "wasLaunchedFromNotification", "()Z"},
      {kTovenkitCtr, st, "getLocale", "()" + str},
      {kTovenkitCtr, st, "getLanuageCode", "()" + str},
      {kTovenkitCtr, st, "downloadApp", "(" + Params(2) + ")V"},
      {kTovenkitCtr, st, "installApk", "(" + str + ")V"},
      {kTovenkitCtr, st, "getAPILevel", "()I"},
      // Clipboard, the Android 8 workaround, LINE sign-in.
      {kClipboardTools, st, "copyTextToClipboard", "(" + str + ")V"},
      {kClipboardTools, st, "getTextFromClipboard", "()" + str},
      {kFixAndroidOCrash, st, "TryFix", "(Z)Z"},
      {kLineSDK, MemberKind::Constructor, "<init>", "()V"},
      {kLineSDK, in, "LineLogin", "()V"},
      {kLineSDK, in, "LineLogout", "()V"},
      {kLineSDK, MemberKind::StaticField, "currentActivity", "Ljava/lang/Object;"},
      // The activity and its SDK object.
      {kMainActivity, st, "getSDkObj", "()Ljava/lang/Object;"},
      {kMainActivity, in, "checkCallingOrSelfPermission", "(" + str + ")I"},
      {kPlayer, MemberKind::StaticField, "currentActivity", "Landroid/app/Activity;"},
      {kGameSdk, in, "Init", "(" + str + ")I"},
      {kGameSdk, in, "Login", "(" + str + ")V"},
      {kGameSdk, in, "Logout", "(" + str + ")V"},
      {kGameSdk, in, "Pay", "(" + str + ")V"},
      {kGameSdk, in, "SubmitExtendData", "(" + str + ")V"},
      {kGameSdk, in, "CreateFloatButton", "(" + str + ")V"},
      {kGameSdk, in, "DestoryFloatButton", "(" + str + ")V"},
      {kGameSdk, in, "ExitGame", "(" + str + ")V"},
      {kGameSdk, in, "runOnUiThread", "(Ljava/lang/Runnable;)V"},
      {kGameSdk, in, "getProductDetail", "(" + str + ")V"},
      {kGameSdk, in, "SetDeviceModel", "(" + str + ")V"},
      {kGameSdk, in, "StartVibrator", "([Ljava/lang/String;[Ljava/lang/String;" + str + ")V"},
      {kGameSdk, in, "StartVibratorOnce", "(" + Params(2) + ")V"},
      {kGameSdk, in, "StopVibrator", "()V"},
      {kGameSdk, in, "googleLogin", "()V"},
      {kGameSdk, in, "googleLogout", "()V"},
      // Store page, live chat, sharing, language, push, billing.
      {kGoogleScore, st, "GoScorePage", "(" + str + ")" + str},
      {kLiveChat, st, "openLivechat", "(" + str + ")V"},
      {kShare, st, "ShareBySystem", "(" + str + ")V"},
      {kShare, st, "ShareToApp", "(" + str + ")V"},
      {kShare, st, "IsInstalled", "(" + str + ")Z"},
      {kShare, st, "InitFacebookShare", "()Z"},
      {kShare, st, "facebookImageShareUrl", "(" + str + ")V"},
      {kShare, st, "facebookImageShareLocal", "(" + str + ")V"},
      {kShare, st, "fecebookVideoShare", "(" + str + ")V"},
      {kShare, st, "facebookTextShare", "(" + Params(2) + ")V"},
      {kUtil, st, "getSystemLanguage", "()" + str},
      {kUtil, st, "RequestRecordPermission", "()Z"},
      {kMain, st, "StartPushService", "()V"},
      {kMain, st, "SetAlias", "(" + str + ")V"},
      {kMain, st, "SetTags", "(" + str + ")V"},
      {kMain, st, "DeleteTag", "(" + str + ")V"},
      {kGoogleIAPUtils, st, "initIAP", "(" + Params(2) + ")V"},
      {kGoogleIAPUtils, st, "initiatePurchaseFlow", "(" + str + ")V"},
      {kGoogleIAPUtils, st, "consumeProduct", "(" + str + ")V"},
      {kGoogleIAPUtils, st, "queryPurchases", "()V"},
      {kGoogleIAPUtils, st, "refreshLocalPurchases", "()V"},
      // Reflection, as the vibrator's arrays are built.
      {kReflectArray, st, "newInstance", "(Ljava/lang/Class;I)Ljava/lang/Object;"},
      {kReflectArray, st, "set", "(Ljava/lang/Object;ILjava/lang/Object;)V"},
      {kString, MemberKind::Constructor, "<init>", "(" + str + ")V"},
  };
  return t;
}

// Splits "(A;IZ)R" into parameter descriptors and the result descriptor.
void SplitDescriptor(std::string_view d, std::vector<std::string_view>* params, std::string_view* result) {
  // Starts behind the opening parenthesis. The pieces are views into the descriptor, so its text
  // must outlive them.
  size_t i = 1;
  // For "([Ljava/lang/String;I)V" the first round passes '[', jumps from 'L' to ';' and steps over
  // it, giving "[Ljava/lang/String;". The second gives "I", and the text after ')' is the result
  // "V".
  while (i < d.size() && d[i] != ')') {
    size_t start = i;
    while (d[i] == '[') ++i;
    // A class name may contain any of the type letters, so it is skipped as a whole up to its ';'.
    // Rows must therefore close each class type with one.
    if (d[i] == 'L') i = d.find(';', i);
    ++i;
    params->push_back(d.substr(start, i - start));
  }
  *result = d.substr(i + 1);
}

bool IsReference(std::string_view d) {
  return !d.empty() && (d[0] == 'L' || d[0] == '[');
}

// Decides whether one argument may be passed for one parameter. It is stricter than Java source
// code: nothing is widened or boxed, so an int does not fit J.
bool Fits(const Value& arg, std::string_view param) {
  // Null fits any class or array parameter but no primitive one.
  if (arg.is_null()) return IsReference(param);
  // An Object parameter takes any reference value, which lets Array.set receive both the array and
  // its string element.
  if (param == "Ljava/lang/Object;")
    return arg.type() == Type::String || arg.type() == Type::StringArray || arg.type() == Type::Object;
  return arg.Descriptor() == param;
}

// Matches the type the caller reads against the declared one. Asking for GetFreeDiskSpace,
// declared J, as an Int fails, and the bridge reports NoSuchMethodError.
bool ResultFits(Type asked, std::string_view declared) {
  // A caller that ignores the result may call a member of any result type.
  if (asked == Type::Void) return true;
  // Asking for Object accepts any class or array, a String result included.
  if (asked == Type::Object) return IsReference(declared);
  switch (asked) {
    case Type::Boolean:
      return declared == "Z";
    case Type::Int:
      return declared == "I";
    case Type::Long:
      return declared == "J";
    case Type::Float:
      return declared == "F";
    case Type::String:
      return declared == "Ljava/lang/String;";
    case Type::StringArray:
      return declared == "[Ljava/lang/String;";
    default:
      return false;
  }
}

// What a call asks for: the result type's descriptor ("V" for a void call, java.lang.Object for any
// reference).
std::string AskedResultDescriptor(Type result) {
  return Value::Null(result).Descriptor();
}

}  // namespace

// Turns a rule's throw text into an exception. "java.io.IOException: disk full" gives that class
// and the message "disk full".
Exception Exception::FromText(const std::string& text) {
  size_t colon = text.find(": ");
  // The part before the first ": " counts as a class name if it is not empty, has just letters,
  // digits, '.', '$' or '_', and contains a dot. "Error: bad" has no dot there and "not found:
  // a.b" has a space, so both stay whole as the message of a RuntimeException.
  if (colon != std::string::npos && colon > 0 &&
      std::all_of(text.begin(), text.begin() + static_cast<long>(colon),
                  [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '$' || c == '_';
                  }) &&
      text.find('.') < colon)
    return Exception(text.substr(0, colon), text.substr(colon + 2));
  return Exception("java.lang.RuntimeException", text);
}

const std::vector<MemberDecl>& DeclaredMembers() {
  static const std::vector<MemberDecl> table = BuildTable();
  return table;
}

bool IsDeclaredClass(std::string_view class_name) {
  // java.lang.Class has no rows in the table, so it is accepted by name.
  if (class_name == classes::kClass) return true;
  for (const auto& m : DeclaredMembers())
    if (m.class_name == class_name) return true;
  return false;
}

const MemberDecl* FindMember(std::string_view class_name, MemberKind kind, std::string_view name,
                             const std::vector<Value>& args, Type result) {
  for (const auto& m : DeclaredMembers()) {
    if (m.class_name != class_name || m.kind != kind || m.name != name) continue;
    // A field has no parameters, so its whole descriptor is the type to compare and the arguments
    // are not looked at.
    if (kind == MemberKind::StaticField) {
      if (ResultFits(result, m.descriptor)) return &m;
      // A row that does not fit does not end the search, so overloads can be declared as several
      // rows with the same name.
      continue;
    }
    std::vector<std::string_view> params;
    std::string_view declared_result;
    SplitDescriptor(m.descriptor, &params, &declared_result);
    // Checked before the loop below, which reads both lists with one index.
    if (params.size() != args.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) fits = Fits(args[i], params[i]);
    if (fits && ResultFits(result, declared_result)) return &m;
  }
  return nullptr;
}

std::string CallDescriptor(const std::vector<Value>& args, Type result) {
  std::string out = "(";
  for (const auto& a : args)
    out += a.is_null() && a.type() == Type::Object ? "Ljava/lang/Object;" : a.Descriptor();
  return out + ")" + AskedResultDescriptor(result);
}

Type ResultType(std::string_view descriptor) {
  // For a method this is the text after ')'. A field's descriptor has none, so find gives npos,
  // adding 1 wraps to 0 and the whole text is taken.
  std::string_view r = descriptor.substr(descriptor.find(')') + 1);
  if (r == "V") return Type::Void;
  if (r == "Z") return Type::Boolean;
  if (r == "I") return Type::Int;
  if (r == "J") return Type::Long;
  if (r == "F") return Type::Float;
  if (r == "Ljava/lang/String;") return Type::String;
  if (r == "[Ljava/lang/String;") return Type::StringArray;
  // Any other class or array type, such as Landroid/app/Activity;, is handled as a plain object.
  return Type::Object;
}

}  // namespace engine::java
