// The Java classes of the app that the host reaches, each member with its JNI signature, so that the
// simulated side refuses what a device would: an unknown class, a method of another name or with
// arguments of other types, a value asked of a method that returns none.
//
// A call matches a declared member when the names agree and every argument fits its parameter (a
// null fits any reference; java.lang.Object takes any reference) and, unless the caller reads no
// result (a void call), the result type is the one asked for (java.lang.Object takes any reference).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/java/value.h"

namespace engine::java {

enum class MemberKind { Static, Instance, Constructor, StaticField };

struct MemberDecl {
  std::string class_name;
  MemberKind kind;
  std::string name;        // "<init>" for constructors
  std::string descriptor;  // "(Ljava/lang/String;I)V"; a field's type descriptor
};

namespace classes {
inline constexpr const char* kTovenkitCtr = "com.nimbrel.tovenkit.TovenkitCtr";
inline constexpr const char* kClipboardTools = "com.quenlix.util.ClipboardTools";
inline constexpr const char* kFixAndroidOCrash = "com.nimbrel.tovenkit.FixAndroidOCrash";
inline constexpr const char* kLineSDK = "com.velmora.sdk.LineSDK";
inline constexpr const char* kMainActivity = "com.nimbrel.tovenkit.MainActivity";
inline constexpr const char* kGameSdk = "com.nimbrel.tovenkit.GameSdk";  // what getSDkObj returns
inline constexpr const char* kGoogleScore = "com.corvana.play.sdk.GoogleScore";
inline constexpr const char* kLiveChat = "com.quenlix.social.LiveChatWindowActivity";
inline constexpr const char* kShare = "com.quenlix.social.Share";
inline constexpr const char* kUtil = "com.quenlix.util.Util";
inline constexpr const char* kMain = "com.nimbrel.tovenkit.Main";
inline constexpr const char* kGoogleIAPUtils = "com.google.pay.util.GoogleIAPUtils";
inline constexpr const char* kPlayer = "com.tabla.engine.Player";  // holds currentActivity
inline constexpr const char* kReflectArray = "java.lang.reflect.Array";
inline constexpr const char* kString = "java.lang.String";
inline constexpr const char* kClass = "java.lang.Class";
}  // namespace classes

bool IsDeclaredClass(std::string_view class_name);
const std::vector<MemberDecl>& DeclaredMembers();

// The declared member that a call fits, or null. `result` is Type::Void for a void call.
const MemberDecl* FindMember(std::string_view class_name, MemberKind kind, std::string_view name,
                             const std::vector<Value>& args, Type result);
// The descriptor a call asks for: "(Ljava/lang/String;I)V".
std::string CallDescriptor(const std::vector<Value>& args, Type result);
// The result type a declared descriptor gives ("...)I" is Int).
Type ResultType(std::string_view descriptor);

}  // namespace engine::java
