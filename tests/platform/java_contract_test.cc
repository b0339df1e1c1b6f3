// Every host operation that reaches the Java side against the call the Java side gets: class,
// method, kind and typed arguments, as the journal records them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/microphone.h"
#include "engine/java/bridge.h"
#include "platform/native/native_utils.h"
#include "platform/platform_env.h"
#include "platform/sdk_for_android.h"
#include "platform/sdk_utils.h"
#include "platform/tovenkit/tovenkit.h"

namespace tabla {
namespace {

using testing::PlatformEnv;

// Takes only the lines journaled from index `from` on, so what an earlier step did stays out of
// the comparison.
std::vector<std::string> Calls(const PlatformEnv& env, size_t from) { return testing::CallLines(env, from); }

TEST(JavaContractTest, EachHostCallMakesTheJavaCallOfTheContract) {
  PlatformEnv env;
  // Done ahead of the loop. Otherwise the first case that goes through the SDK object would also
  // list the static MainActivity.getSDkObj() call.
  SDKUtils::sdk();  // the SDK object is fetched once, at first use
  Tovenkit::Instance();
  struct Case {
    const char* what;
    std::function<void()> call;
    // One line per journal entry, compared in order. "static" is a class method, "call" a method
    // on an object, "new" a constructor and "field" a static field read. "send" is a message
    // coming back from the Java side to the Tovenkit object, such as the three progress steps 0,
    // 50 and 100 of DownloadApp.
    std::vector<std::string> expected;
  };
  // The cases share one environment, so their order counts: GetTextFromClipboard reads what
  // CopyToClipboard stored, and LineLogout works on the LineSDK object that LineLogin made, hence
  // no second "new". Some calls change their arguments on the way: SendEmail puts the recipients
  // ahead of subject and body, GotoScorePage sends the app's own package instead of the given one,
  // and GetUUID and GetIDFA both read the Android ID.
  const std::vector<Case> cases = {
      {"InitBattery", [] { NativeUtils::InitBattery(); }, {"static TovenkitCtr.initBattery()"}},
      {"InitWifi", [] { NativeUtils::InitWifi(); }, {"static TovenkitCtr.initWifi()"}},
      {"GetContact", [] { EXPECT_EQ(NativeUtils::GetContact(), ""); }, {"static TovenkitCtr.getContact()"}},
      {"IsNotifyEnabled",
       [] { EXPECT_TRUE(NativeUtils::IsNotifyEnabled()); },
       {"static TovenkitCtr.isNotifyEnabled()"}},
      {"Jump2Notification",
       [] { NativeUtils::Jump2Notification(); },
       {"static TovenkitCtr.jump2Notification()"}},
      {"GetSysLocation", [] { NativeUtils::GetSysLocation(); }, {"static TovenkitCtr.getSysLocation()"}},
      {"IsGpsEnable", [] { EXPECT_TRUE(NativeUtils::IsGpsEnable()); }, {"static TovenkitCtr.isGpsEnable()"}},
      {"OpenGPS", [] { NativeUtils::OpenGPS(); }, {"static TovenkitCtr.openGPS()"}},
      {"PickImage",
       [] { Tovenkit::PickImage("{}"); },
       {"static TovenkitCtr.pickImageFromGallery(String:{})", "send Tovenkit.OnPickImage(String:Cancelled)"}},
      {"TakeCameraShot",
       [] { Tovenkit::TakeCameraShot("{}"); },
       {"static TovenkitCtr.takeCameraShot(String:{})", "send Tovenkit.OnCameraFinished(String:Cancelled)"}},
      {"PickContact",
       [] { Tovenkit::PickContact(); },
       {"static TovenkitCtr.pickContact()", "send Tovenkit.OnPickContactFinished(String:{})"}},
      {"ShowAlert",
       [] { Tovenkit::ShowAlert("T", "M", "OK"); },
       {"static TovenkitCtr.showAlert(String:T, String:M, String:OK)"}},
      {"ClearAllLocalNotifications",
       [] { Tovenkit::ClearAllLocalNotifications(); },
       {"static TovenkitCtr.clearAllLocalNotifications()"}},
      {"WasLaunchedFromNotification",
       [] { EXPECT_FALSE(Tovenkit::WasLaunchedFromNotification()); },
       {"static TovenkitCtr.wasLaunchedFromNotification()"}},
      {"GetCountryCode",
       [] { EXPECT_EQ(Tovenkit::GetCountryCode(), "PH"); },
       {"static TovenkitCtr.getLocale()"}},
      {"DownloadApp",
       [] { Tovenkit::Instance()->DownloadApp("https://x/a.apk", "/d/a.apk"); },
       {"static TovenkitCtr.downloadApp(String:https://x/a.apk, String:/d/a.apk)",
        "send Tovenkit.OnDownloadChange(String:0)", "send Tovenkit.OnDownloadChange(String:50)",
        "send Tovenkit.OnDownloadChange(String:100)"}},
      {"GetAPILevel",
       [] { EXPECT_EQ(Tovenkit::Instance()->GetAPILevel(), 0); },
       {"static TovenkitCtr.getAPILevel()"}},
      {"ShareBySystem", [] { SDKUtils::ShareBySystem("{}"); }, {"static Share.ShareBySystem(String:{})"}},
      {"ShareToApp", [] { SDKUtils::ShareToApp("{}"); }, {"static Share.ShareToApp(String:{})"}},
      {"Init", [] { EXPECT_EQ(SDKUtils::InitSDK("{}"), 0); }, {"call GameSdk.Init(String:{})"}},
      {"Login", [] { SDKUtils::Login("{}"); }, {"call GameSdk.Login(String:{})"}},
      {"Logout", [] { SDKUtils::Logout("{}"); }, {"call GameSdk.Logout(String:{})"}},
      {"SubmitExtendData",
       [] { SDKUtils::SubmitExtendData("{}"); },
       {"call GameSdk.SubmitExtendData(String:{})"}},
      {"CreateFloatButton",
       [] { SDKUtils::CreateFloatButton("{}"); },
       {"call GameSdk.CreateFloatButton(String:{})"}},
      {"DestoryFloatButton",
       [] { SDKUtils::DestoryFloatButton("{}"); },
       {"call GameSdk.DestoryFloatButton(String:{})"}},
      {"ExitGame", [] { SDKUtils::ExitGame("{}"); }, {"call GameSdk.ExitGame(String:{})"}},
      {"GetProductDetail",
       [] { SDKUtils::GetProductDetail("p1,p2"); },
       {"call GameSdk.getProductDetail(String:p1,p2)"}},
      {"StopVibrate", [] { SDKUtils::StopVibrate(); }, {"call GameSdk.StopVibrator()"}},
      {"GoogleLogout",
       [] { GoogleLoginUtil::GoogleLogout(); },
       {"static MainActivity.getSDkObj()", "call GameSdk.googleLogout()"}},
      {"CustomShare and the others that reach nothing",
       [] {
         // The empty list is a real expectation: neither of these two calls may leave any trace in
         // the journal.
         SDKUtils::CustomShare("x");
         SDKUtils::SetDebugLevel(3);
       },
       {}},
      {"GetBattleVal",
       [] { EXPECT_EQ(NativeUtils::GetBattleVal(), 100.0f); },
       {"static TovenkitCtr.getBattery()"}},
      {"GetWifiVal", [] { NativeUtils::GetWifiVal(); }, {"static TovenkitCtr.getWifiState()"}},
      {"OpenPhoneMessage",
       [] { NativeUtils::OpenPhoneMessage("0917", "hi \"there\""); },
       {R"(static TovenkitCtr.openPhoneMessage(String:{"number":"0917","content":"hi \"there\""}))"}},
      {"CopyToClipboard",
       [] { NativeUtils::CopyToClipboard("copied"); },
       {"static ClipboardTools.copyTextToClipboard(String:copied)"}},
      {"GetTextFromClipboard",
       [] { EXPECT_EQ(NativeUtils::GetTextFromClipboard(), "copied"); },
       {"static ClipboardTools.getTextFromClipboard()"}},
      {"GetLocation", [] { NativeUtils::GetLocation(); }, {"static TovenkitCtr.GetLocation()"}},
      {"OpenSysSetting",
       [] { NativeUtils::OpenSysSetting(); },
       {R"(static TovenkitCtr.openSystemUI(String:{"settings":"android.settings.SETTINGS"}))"}},
      {"GetUUID",
       [] { EXPECT_EQ(NativeUtils::GetUUID(), NativeUtils::GetIDFA()); },
       {"static TovenkitCtr.getAndroidID()", "static TovenkitCtr.getAndroidID()"}},
      {"GetFreeDiskSpace",
       [] { EXPECT_GT(NativeUtils::GetFreeDiskSpace(), 0); },
       {"static TovenkitCtr.GetFreeDiskSpace()"}},
      {"SendEmail",
       [] { Tovenkit::SendEmail("S", "B", "p", "t", "c", "b"); },
       {"static TovenkitCtr.sendEmail(String:t, String:c, String:b, String:S, String:B, String:p)"}},
      {"ShowConfirm",
       [] { Tovenkit::ShowConfirm("T", "M", "Yes", "No"); },
       {"static TovenkitCtr.showConfirm(String:T, String:M, String:Yes, String:No)",
        "send Tovenkit.OnDialogPress(String:Yes)"}},
      {"RateApp",
       [] { Tovenkit::RateApp("T", "M", "P", "N", "G"); },
       {"static TovenkitCtr.rateThisApp(String:T, String:M, String:P, String:N, String:G)",
        "send Tovenkit.OnRatePress(String:Later)"}},
      {"ScheduleLocalNotification",
       [] { Tovenkit::ScheduleLocalNotification("T", "M", 7, 30, "ding", true, "s", "l"); },
       {"static TovenkitCtr.scheduleLocalNotification(String:T, String:M, int:7, int:30, String:ding, "
        "boolean:true, "
        "String:s, String:l)"}},
      {"ClearLocalNotification",
       [] { Tovenkit::ClearLocalNotification(7); },
       {"static TovenkitCtr.clearLocalNotification(int:7)"}},
      {"AddImageToGalleryV2",
       [] { Tovenkit::AddImageToGalleryV2("/p.png", "Album"); },
       {"static TovenkitCtr.addImageToGalleryV2(String:/p.png, String:Album)"}},
      {"GetLanguageCode",
       [] { EXPECT_EQ(Tovenkit::GetLanguageCode(), "en"); },
       {"static TovenkitCtr.getLanuageCode()"}},
      {"InstallApk",
       [] { Tovenkit::Instance()->InstallApk("/data/apk/a.apk"); },
       {"static TovenkitCtr.installApk(String:/data/apk/a.apk)"}},
      {"FixAndroidOCrash",
       [] { EXPECT_FALSE(Tovenkit::FixAndroidOCrash()); },
       {"static FixAndroidOCrash.TryFix(boolean:true)"}},
      {"LineLogin",
       [] { Tovenkit::Instance()->LineLogin(); },
       {"new LineSDK.<init>()", "call LineSDK.LineLogin()"}},
      {"LineLogout",
       [] { Tovenkit::Instance()->LineLogout(); },
       {"field LineSDK.currentActivity()", "call LineSDK.LineLogout()"}},
      {"GotoScorePage",
       [] { SDKUtils::GotoScorePage("com.someone.else"); },
       {"static GoogleScore.GoScorePage(String:com.tabla.app)"}},
      {"Contact", [] { SDKUtils::Contact("{}"); }, {"static LiveChatWindowActivity.openLivechat(String:{})"}},
      {"IsInstalled",
       [] { EXPECT_FALSE(SDKUtils::IsInstalled("com.facebook.katana")); },
       {"static Share.IsInstalled(String:com.facebook.katana)"}},
      {"GetSystemLanguage", [] { SDKUtils::GetSystemLanguage(); }, {"static Util.getSystemLanguage()"}},
      {"Pay",
       [] { SDKUtils::Pay(R"({"amount":"9.99"})"); },
       {R"(call GameSdk.Pay(String:{"amount":"9.99"}))"}},
      {"SetDeviceModel",
       [] { SDKUtils::sdk()->SetDeviceModel("SM A1"); },
       {"static MainActivity.getSDkObj()", "call GameSdk.SetDeviceModel(String:SM A1)"}},
      {"GoogleLogin",
       [] { GoogleLoginUtil::GoogleLogin(); },
       {"static MainActivity.getSDkObj()", "call GameSdk.googleLogin()"}},
      {"StartVibratorOnce",
       [] { EXPECT_TRUE(SDKUtils::StartVibratorOnce(30, 255)); },
       {"call GameSdk.StartVibratorOnce(String:30, String:255)"}},
      {"StartVibrator",
       [] {
         // Numbers cross over as strings, in arrays built through reflection: one newInstance,
         // then a new String and an Array.set for each element. The journal shows an array as it
         // is before the set, so ["",""] is logged at index 0 and ["0",""] at index 1. Both arrays
         // are filled before the one call to the SDK object.
         EXPECT_TRUE(SDKUtils::StartVibrator({0, 100}, {0, 255}, -1));
       },
       {"static Array.newInstance(object:Class, int:2)", "new String.<init>(String:0)",
        "static Array.set(String[]:[\"\",\"\"], int:0, String:0)", "new String.<init>(String:100)",
        "static Array.set(String[]:[\"0\",\"\"], int:1, String:100)",
        "static Array.newInstance(object:Class, int:2)", "new String.<init>(String:0)",
        "static Array.set(String[]:[\"\",\"\"], int:0, String:0)", "new String.<init>(String:255)",
        "static Array.set(String[]:[\"0\",\"\"], int:1, String:255)",
        "call GameSdk.StartVibrator(String[]:[\"0\",\"100\"], String[]:[\"0\",\"255\"], String:-1)"}},
      {"StartVibrator of empty arrays",
       [] { EXPECT_TRUE(SDKUtils::StartVibrator({}, {}, 0)); },
       {"static Array.newInstance(object:Class, int:0)", "static Array.newInstance(object:Class, int:0)",
        "call GameSdk.StartVibrator(String[]:[], String[]:[], String:0)"}},
  };
  for (const auto& c : cases) {
    // Remembered before the call, so the comparison sees this case's entries alone.
    size_t from = env.sim.Journal().size();
    c.call();
    // EXPECT rather than ASSERT, so one broken call does not hide the cases after it.
    EXPECT_EQ(Calls(env, from), c.expected) << c.what;
  }
}

TEST(JavaContractTest, AJavaThrowReachesTheCallerAndEveryHandleIsReleased) {
  PlatformEnv env;
  // The SDK object and the plugin are made up front. A handle kept from a first use would
  // otherwise look like a leak in the counts below.
  SDKUtils::sdk();
  Tovenkit::Instance();
  engine::java::Bridge& java = engine::java::Bridge::Get();
  struct Case {
    const char* cls;
    const char* method;
    std::function<void()> call;
  };
  // The throws hit different stages: plain static calls, a method on a LineSDK object that has
  // just been created, a request through the SDK object, and Array.set while an array and a string
  // are still in hand.
  const Case cases[] = {
      {"com.nimbrel.tovenkit.TovenkitCtr", "getContact", [] { NativeUtils::GetContact(); }},
      {"com.nimbrel.tovenkit.TovenkitCtr", "GetFreeDiskSpace", [] { NativeUtils::GetFreeDiskSpace(); }},
      {"com.quenlix.util.ClipboardTools", "copyTextToClipboard", [] { NativeUtils::CopyToClipboard("x"); }},
      {"com.nimbrel.tovenkit.TovenkitCtr", "pickContact", [] { Tovenkit::PickContact(); }},
      {"com.nimbrel.tovenkit.FixAndroidOCrash", "TryFix", [] { Tovenkit::FixAndroidOCrash(); }},
      {"com.velmora.sdk.LineSDK", "LineLogin", [] { Tovenkit::Instance()->LineLogin(); }},
      {"com.corvana.play.sdk.GoogleScore", "GoScorePage", [] { SDKUtils::GotoScorePage(""); }},
      {"com.nimbrel.tovenkit.GameSdk", "Login", [] { SDKUtils::Login("{}"); }},
      {"java.lang.reflect.Array", "set", [] { SDKUtils::StartVibrator({1}, {1}, -1); }},
  };
  for (const auto& c : cases) {
    // Taken anew in each round, so a leak is blamed on the case that caused it and not on the ones
    // after it.
    const int before = java.OpenHandles();
    // With "times" at 1 the rule is used up by this case and cannot disturb a later one.
    engine::java::Fixture::Global().AddRule(
        engine::java::Fixture::ParseRule({{"class", c.cls},
                                          {"method", c.method},
                                          {"throw", "java.lang.IllegalStateException: busy"},
                                          {"times", 1}}));
    try {
      c.call();
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing, so
      // the handler below does not swallow it.
      ADD_FAILURE() << c.method << " did not throw";
    } catch (const engine::java::Exception& e) {
      // The text of the rule is split at the colon into the class name and the message.
      EXPECT_EQ(e.class_name(), "java.lang.IllegalStateException") << c.method;
      EXPECT_EQ(e.message(), "busy");
    }
    // Every handle opened on the way to the throw must have been given back while the exception
    // passed through.
    EXPECT_EQ(java.OpenHandles(), before) << c.method;
  }
  // OpenSysSetting logs instead.
  engine::java::Fixture::Global().AddRule(
      engine::java::Fixture::ParseRule({{"class", "com.nimbrel.tovenkit.TovenkitCtr"},
                                        {"method", "openSystemUI"},
                                        {"throw", "no settings app"}}));
  const int before = java.OpenHandles();
  // The exception is caught within OpenSysSetting and becomes one logged error. The rule names no
  // exception class, so java.lang.RuntimeException is filled in.
  EXPECT_NO_THROW(NativeUtils::OpenSysSetting());
  EXPECT_EQ(java.OpenHandles(), before);
  EXPECT_EQ(env.Errors(), (std::vector<std::string>{"java.lang.RuntimeException: no settings app"}));
}

TEST(JavaContractTest, RequestsRunOnTheUiThreadOnlyForTheExactFlag) {
  PlatformEnv env;
  // A result other than 0 tells an answer that really came from Java apart from the 0 returned for
  // a request handed to the UI thread.
  engine::java::Fixture::Global().SetFact("sdkInitResult", 7);
  size_t from = env.sim.Journal().size();
  // The call is only posted to the UI thread, so its result of 7 cannot be returned and the caller
  // gets 0.
  EXPECT_EQ(SDKUtils::InitSDK(R"({"_runOnUiThread":"true"})"), 0);
  // Without this wait the Init entry might not be in the journal yet when it is read.
  engine::java::Bridge::Get().WaitUiIdle();
  auto journal = env.sim.Journal();
  ASSERT_EQ(journal.size(), from + 3);  // getSDkObj, runOnUiThread, Init
  // Index `from` holds the getSDkObj call, as this is the first use of the SDK object here. After
  // it come the hand-over to the UI thread and then Init, which is recorded on that thread.
  EXPECT_EQ(journal[from + 1]["kind"], "ui");
  EXPECT_EQ(journal[from + 2]["method"], "Init");
  EXPECT_EQ(journal[from + 2]["thread"], "ui");

  // The flag is compared exactly: "True" is not "true", so the request runs on the main thread and
  // its result of 7 comes back.
  EXPECT_EQ(SDKUtils::InitSDK(R"({"_runOnUiThread":"True"})"), 7);
  EXPECT_EQ(env.sim.Journal().back()["thread"], "main");

  from = env.sim.Journal().size();
  // A nested object and a text that is no JSON are both refused by the host.
  EXPECT_THROW(SDKUtils::Login(R"({"a": {"nested": 1}})"), std::invalid_argument);
  EXPECT_THROW(SDKUtils::Pay("not json"), std::invalid_argument);
  EXPECT_EQ(env.sim.Journal().size(), from);  // no Java call before the parse error
}

TEST(JavaContractTest, WithoutAnSdkObjectRequestsWarnAndVibratorsStillSayTrue) {
  PlatformEnv env;
  // Set before anything asks for the SDK object, because the outcome of the first fetch is kept.
  engine::java::Fixture::Global().SetFact("sdkObject", false);
  // -1 marks the missing object, in contrast to the 0 of a request that was posted to the UI
  // thread.
  EXPECT_EQ(SDKUtils::InitSDK("{}"), -1);
  SDKUtils::Login("{}");
  SDKUtils::Logout("{}");
  SDKUtils::Pay("{}");
  SDKUtils::SubmitExtendData("{}");
  SDKUtils::CreateFloatButton("{}");
  SDKUtils::DestoryFloatButton("{}");
  SDKUtils::ExitGame("{}");
  // One warning for each of the eight requests, in call order. The texts are compared to the
  // letter, including the spelling "LogOut" for Logout.
  EXPECT_EQ(
      env.Warnings(),
      (std::vector<std::string>{
          "[SDKForAndroid.Init]javaObj is null!", "[SDKForAndroid.Login]javaObj is null!",
          "[SDKForAndroid.LogOut]javaObj is null!", "[SDKForAndroid.Pay]javaObj is null!",
          "[SDKForAndroid.SubmitExtendData]javaObj is null!",
          "[SDKForAndroid.CreateFloatButton]javaObj is null!",
          "[SDKForAndroid.DestoryFloatButton]javaObj is null!", "[SDKForAndroid.ExitGame]javaObj is null!"}));
  // The vibrators answer true even with no object to call, so their result does not tell whether
  // the device vibrated.
  EXPECT_TRUE(SDKUtils::StartVibrator({0, 10}, {0, 255}, -1));
  EXPECT_TRUE(SDKUtils::StartVibratorOnce(10, 255));
  // All ten requests share one fetch. That it came back empty is remembered too, and it is not
  // tried again.
  EXPECT_EQ(env.sim.Journal().size(), 1u);  // getSDkObj, once
}

TEST(JavaContractTest, TheLinksOfTheOtherLayersReachTheSameCalls) {
  PlatformEnv env;
  // Answered without a journaled call: the list below starts at index 0 and begins with
  // openSystemUI.
  EXPECT_EQ(NativeUtils::GetSystemInfo(), "SMA1-Android13");
  NativeUtilsLink::Get().OpenSysSetting();
  NativeUtilsLink::Get().OpenAppDetailsSetting();
  EXPECT_GT(NativeUtilsLink::Get().GetFreeDiskSpace(), 0);
  TovenkitLink::Get().InstallApk("/data/apk/a.apk");
  // Recorded as an "sdk" line instead of a Java call, with the integer 0 arriving as float 0.0.
  SDKWrappersLink::Get().FacebookLogAppEvent("qx_con_server_error", 0, "");
  // Goes to the event side only: it shows up in Raised and adds nothing to the calls.
  NativeUtilsLink::Get().CallBackToLua(
      {{"Method", std::string("DonwloadFinish")}, {"group", std::string("slots")}});
  EXPECT_EQ(Calls(env, 0),
            (std::vector<std::string>{
                R"(static TovenkitCtr.openSystemUI(String:{"settings":"android.settings.SETTINGS"}))",
                "static TovenkitCtr.openAppDetailsSetting()", "static TovenkitCtr.GetFreeDiskSpace()",
                "static TovenkitCtr.installApk(String:/data/apk/a.apk)",
                "sdk FBToolKit.FacebookLogAppEvent(String:qx_con_server_error, float:0.0, String:)"}));
  EXPECT_EQ(env.Raised(), (std::vector<std::string>{R"({"Method":"DonwloadFinish","group":"slots"})"}));
}

TEST(JavaContractTest, TheMicrophonesAreThereOnceTheRecordPermissionIsGranted) {
  PlatformEnv env;
  // The microphone's state is static, so what other tests left behind, gate included, is cleared
  // first. InstallPlatformLinks has to come after that, because the links it installs tie the
  // device list to the permission.
  engine::Microphone::Reset();
  engine::Microphone::SetPermissionGate(nullptr);
  InstallPlatformLinks();
  // Before the permission is granted the list is empty; no error is raised.
  EXPECT_TRUE(engine::Microphone::devices().empty());
  JavaUtilLink::Get().RequestRecordPermission();
  EXPECT_EQ(Calls(env, 0), (std::vector<std::string>{"static Util.RequestRecordPermission()"}));
  EXPECT_FALSE(engine::Microphone::devices().empty());
  // Leaves no granted state behind for the tests that follow.
  engine::Microphone::Reset();
}

TEST(JavaContractTest, AddImageToGalleryMakesTheDevicePluginFirst) {
  PlatformEnv env;
  // Makes sure that the instance found afterwards was made by the static call in between.
  ASSERT_EQ(Tovenkit::Current(), nullptr);
  Tovenkit::AddImageToGalleryV2("/p.png", "Album");
  EXPECT_NE(Tovenkit::Current(), nullptr);
  // Creating the plugin adds no Java call of its own.
  EXPECT_EQ(
      Calls(env, 0),
      (std::vector<std::string>{"static TovenkitCtr.addImageToGalleryV2(String:/p.png, String:Album)"}));
}

TEST(JavaContractTest, OffAndroidTheDevicePluginAnswersNeutrallyAndNothingIsJournaled) {
  PlatformEnv env(engine::Platform::Desktop);
  // The codes come back as nullopt, not as an empty string, so callers can tell that there is no
  // answer.
  EXPECT_EQ(Tovenkit::GetCountryCode(), std::nullopt);
  EXPECT_EQ(Tovenkit::GetLanguageCode(), std::nullopt);
  EXPECT_EQ(Tovenkit::Instance()->GetAPILevel(), 0);
  EXPECT_FALSE(Tovenkit::WasLaunchedFromNotification());
  EXPECT_FALSE(Tovenkit::FixAndroidOCrash());
  Tovenkit::SendEmail("S", "B", "p", "t", "c", "b");
  SDKUtils::ExitGame("{}");
  // The same -1 as on Android without an SDK object.
  EXPECT_EQ(SDKUtils::InitSDK("{}"), -1);
  // Checked before the last call, so it covers just the ones that answer neutrally.
  EXPECT_TRUE(env.sim.Journal().empty());
  // GetContact has no neutral answer off Android: the exception reaches the caller, who has to be
  // ready for it on that platform.
  EXPECT_THROW(NativeUtils::GetContact(), engine::java::Exception);
}

}  // namespace
}  // namespace tabla
