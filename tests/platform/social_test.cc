// The social-network wrapper over its SDK stand-in: which SDK call each script call becomes, the
// native events with the raw results, and the graph requests as a Python HTTP peer sees them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <thread>

#include "engine/assets/texture.h"
#include "engine/java/fixture.h"
#include "platform/platform_env.h"
#include "platform/sdk/fb_toolkit.h"
#include "platform/sdk/fb_wrapper.h"
#include "platform/service_peer.h"

namespace tabla {
namespace {

using engine::sdk::Social;
using testing::PlatformEnv;

// Drives FBToolKit against the simulated SDK and looks at two streams: the journaled SDK calls and
// the events raised to the scripts. A mark in each stream separates what a test has already dealt
// with from what is new.
class SocialTest : public ::testing::Test {
 protected:
  void SetUp() override { FBToolKit::Reset(); }
  void TearDown() override { FBToolKit::Reset(); }
  FBToolKit& Kit() { return *FBToolKit::Instance(); }
  // The fixture section must be loaded before FacebookInit() so that the simulated SDK starts with
  // it. The two frames let the initialisation finish.
  void Init(nlohmann::json section = nlohmann::json::object()) {
    engine::java::Fixture::Global().Load({{"social", section}});
    FBToolKit::FacebookInit();
    env.sim.Frames(2);
  }
  void LogIn() {
    Kit().FacebookLogin(R"(["public_profile"])");
    env.sim.Frames(2);
    // The login's own calls and events are skipped, so a test that logs in first sees just what it
    // causes itself.
    Forget();
  }
  // The SDK calls journaled since the last Forget(), as "Social.Method(type:value, ...)".
  std::vector<std::string> SdkCalls() {
    std::vector<std::string> out;
    // Lines of other kinds, such as "static Share...", are dropped; substr(4) cuts the leading
    // "sdk " off the rest.
    for (const auto& line : testing::CallLines(env, journal_seen_))
      if (line.rfind("sdk Social.", 0) == 0) out.push_back(line.substr(4));
    return out;
  }
  // Reading does not move the mark, so calling this again gives the same events plus any newer
  // ones.
  std::vector<std::string> Raised() {
    auto all = env.Raised();
    return std::vector<std::string>(all.begin() + raised_seen_, all.end());
  }
  // Both marks move to the present end of their streams; nothing is erased.
  void Forget() {
    journal_seen_ = env.sim.Journal().size();
    raised_seen_ = env.Raised().size();
  }
  // Frames (with a little real time for the peer) until `n` events were raised since Forget().
  std::vector<std::string> AwaitRaised(size_t n) {
    // Gives up after 500 rounds, at least a second of real time, and then returns what there is.
    // Callers therefore check the size before they index the result. The sleep matters because the
    // peer is a separate process that frames on the virtual side do not wait for.
    for (int i = 0; i < 500 && Raised().size() < n; ++i) {
      env.sim.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Raised();
  }
  nlohmann::json Event(const std::string& text) { return nlohmann::json::parse(text); }

  PlatformEnv env;
  size_t journal_seen_ = 0, raised_seen_ = 0;
};

TEST_F(SocialTest, TheInitialisationStartsOnceAndLoginWaitsForIt) {
  // Loaded directly and not through Init(), which would already start the initialisation that this
  // test wants to catch unfinished.
  engine::java::Fixture::Global().Load({{"social", {{"initFrames", 3}}}});
  // A login before the initialisation is answered at once with an error event and is not kept for
  // later.
  Kit().FacebookLogin(R"(["email"])");
  EXPECT_EQ(Raised(), std::vector<std::string>{R"({"Method":"OnFBLogin","error":"Facebook init faild"})"});
  FBToolKit::FacebookInit();
  FBToolKit::FacebookInit();
  FBToolKit::FacebookActivateApp();  // not initialised yet: only tries the initialisation again
  // Four frames are enough for the three that the initialisation takes here.
  env.sim.Frames(4);
  // Three requests to initialise lead to a single Init. ActivateApp follows once the SDK reports
  // that it is ready.
  EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"Social.Init()", "Social.InitComplete()", "Social.ActivateApp()"}));
  EXPECT_EQ(testing::CallLines(env).back(), "static Share.InitFacebookShare()");
  Forget();
  // Neither text is a list of strings: the first is not JSON and the second holds a number. Both
  // are answered with an error event before the SDK is reached.
  Kit().FacebookLogin("not a list");
  Kit().FacebookLogin(R"(["email", 7])");
  auto raised = Raised();
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_TRUE(Event(raised[0]).contains("error"));
  EXPECT_TRUE(Event(raised[1]).contains("error"));
  EXPECT_TRUE(SdkCalls().empty());
  // The sense is inverted on the way: the SDK reports "hidden" as true and the scripts get isShow
  // false.
  Social::NoticeHide(true);
  EXPECT_EQ(Raised().back(), R"({"Method":"OnFBHideKestro","isShow":false})");
}

TEST_F(SocialTest, EachScriptCallBecomesItsSdkCall) {
  Init({{"dialogs", {{"AppRequest", {{"request", "r1"}}}}}});
  LogIn();
  struct Case {
    std::function<void(FBToolKit&)> call;
    std::vector<std::string> sdk;
  };
  // The rows run in order on one logged-in session, so the logout has to stay just before the last
  // row, which expects a logged-out user. An empty link or picture goes out as null, and the
  // caption of a wall post is not sent. With a filter such as "app_users" the recipients u1 and u2
  // are dropped; without one they are sent and the filter is null.
  const Case cases[] = {
      {[](FBToolKit& k) { k.FacebookPostToWall("T", "CAPTION", "D", "https://p.example/i.png", ""); },
       {"Social.SetShareDialogMode(ShareDialogMode:AUTOMATIC)",
        "Social.ShareLink(String:null, String:T, String:D, String:https://p.example/i.png)"}},
      {[](FBToolKit& k) { k.FacebookPostToWall("T", "CAPTION", "D", "", "https://l.example/"); },
       {"Social.SetShareDialogMode(ShareDialogMode:AUTOMATIC)",
        "Social.ShareLink(String:https://l.example/, String:T, String:D, String:null)"}},
      {[](FBToolKit& k) { k.FacebookShareWithFriends("T", "M", "", R"(["u1","u2"])", "app_users", 5); },
       {R"(Social.AppRequest(String:M, String[]:null, String[]:["app_users"], String[]:[], int:5, String:{}, String:T))"}},
      {[](FBToolKit& k) { k.FacebookShareWithFriends("T", "M", "d", R"(["u1"])", "", std::nullopt); },
       {R"(Social.AppRequest(String:M, String[]:["u1"], String[]:null, String[]:[], int:null, String:d, String:T))"}},
      {[](FBToolKit& k) { k.FacebookFeedShare("u9", "", "N", "C", "D", "https://p.example/", "video"); },
       {"Social.FeedShare(String:u9, String:null, String:N, String:C, String:D, String:https://p.example/, String:)"}},
      {[](FBToolKit& k) { k.FacebookLogAppEvent(12.5f, "gold"); },
       {R"(Social.LogAppEvent(String:fb_mobile_spent_credits, float:12.5, String:{"mygame_purchased_item":"gold"}))"}},
      {[](FBToolKit&) { FBToolKit::FacebookLogAppEvent("win", 3, ""); },
       {"Social.LogAppEvent(String:win, float:3.0, String:{})"}},
      {[](FBToolKit&) { FBToolKit::FacebookLogAppEvent("win", 0, R"({"n":1,"ok":true,"l":[1]})"); },
       {R"(Social.LogAppEvent(String:win, float:0.0, String:{"n":1,"ok":true,"l":[1]}))"}},
      {[](FBToolKit& k) { k.LogCompleteRegistrationEvent("phone"); },
       {R"(Social.LogAppEvent(String:fb_mobile_complete_registration, float:0.0, String:{"fb_registration_method":"phone"}))"}},
      {[](FBToolKit& k) { k.FacebookLogPurchase("PHP", 99, "pack1"); },
       {R"(Social.LogPurchase(float:99.0, String:PHP, String:{"mygame_packagename":"pack1"}))"}},
      {[](FBToolKit& k) { k.FacebookInviteApp("https://a.example/", "https://b.example/"); }, {}},
      {[](FBToolKit& k) { k.FacebookLogout(); }, {"Social.LogOut()"}},
      {[](FBToolKit& k) { k.FacebookGetUserDetails(); }, {}},  // logged out now: a log line only
  };
  for (const auto& c : cases) {
    // Moves the marks so that a row is compared with its own calls alone.
    Forget();
    c.call(Kit());
    // On failure the last expected call is printed to tell the rows apart.
    EXPECT_EQ(SdkCalls(), c.sdk) << (c.sdk.empty() ? "" : c.sdk.back());
  }
  EXPECT_EQ(env.sim.Messages(engine::LogType::Info).back(), "User not logged in!");
}

TEST_F(SocialTest, ResultsArriveRawWithTheReceiverOfTheLatestCall) {
  Init({{"dialogs", {{"FeedShare", {{"post_id", "p1"}}}}}, {"appLink", {{"url", "tabla://room/7"}}}});
  // Two shares are started before a frame runs, so both are pending at once. Both results must
  // still arrive, which with the app link makes three events.
  Kit().FacebookFeedShare("", "", "", "", "", "", "");
  Kit().FacebookFeedShare("", "", "", "", "", "", "");
  Kit().FacebookAppLink();
  env.sim.Frames(2);
  auto raised = Raised();
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(Event(raised[0])["Method"], "OnFeedShare");
  // The info field is JSON text inside JSON, so it is parsed a second time.
  EXPECT_EQ(Event(Event(raised[0])["info"].get<std::string>())["post_id"], "p1");
  EXPECT_EQ(Event(raised[2]), Event(R"({"Method":"OnFBAppLink","info":"{\"url\":\"tabla://room/7\"}"})"));
  std::string login;
  // Goes past the toolkit to the wrapper, whose callback hands over the raw login text.
  FBWrapper::Instance()->Login([&](const std::string& raw) { login = raw; }, {"public_profile"});
  env.sim.Frames(2);
  // Read after the frames, because the token exists once the login has completed.
  const std::string token = Social::CurrentAccessToken()->tokenString;
  EXPECT_EQ(Event(login)["access_token"], token);  // the scripts get the token unchanged
  // The token may reach the scripts but must not appear in the journal or, below, in the log.
  for (const auto& line : testing::CallLines(env)) EXPECT_EQ(line.find(token), std::string::npos) << line;
  for (const auto& entry : env.sim.logs) EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
}

// Adds a real HTTP peer to the logged-in session, so the tests can check the graph requests as
// they arrive on the wire.
class SocialGraphTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    // The peer is a member and already started by now, so its port is known. The address has to be
    // set before a test sends its first graph request.
    engine::Settings::Global().Set("platform.social.graphUrl", peer.Url(""));
    Init({{"userId", user}});
    LogIn();
  }
  // Takes records off in the order they reached the peer, so a test must fetch them in the order
  // it caused them.
  nlohmann::json Request() {
    nlohmann::json r = peer.Next();
    EXPECT_FALSE(r.is_null());
    return r;
  }
  // The simulated account's id, which turns up again in the request paths checked below.
  const char* user = "10000000001";
  testing::ServicePeer peer;
};

TEST_F(SocialGraphTest, ATextPostIsAFeedFormWithTheTokenOnlyInItsHeader) {
  // With both link and picture empty the post goes to the graph as text and not through the share
  // dialog.
  Kit().FacebookPostToWall("T", "CAPTION", "hello & bye", "", "");
  auto raised = AwaitRaised(1);
  ASSERT_EQ(raised.size(), 1u);
  // The peer's answer is passed on as it came, down to the space after the colon.
  EXPECT_EQ(Event(raised[0]), Event(R"({"Method":"OnFBPostToWall","info":"{\"id\": \"post_1\"}"})"));
  nlohmann::json r = Request();
  EXPECT_EQ(r["method"], "POST");
  EXPECT_EQ(r["path"], "/me/feed");
  // Form encoding turns a space into "+" and "&" into "%26"; a bare "&" would start a new field.
  EXPECT_EQ(r["body"], "message=hello+%26+bye");
  const std::string token = Social::CurrentAccessToken()->tokenString;
  EXPECT_EQ(r["headers"]["authorization"], "Bearer " + token);
  // What the user wrote must not end up in the log either.
  for (const auto& entry : env.sim.logs) EXPECT_EQ(entry.message.find("hello"), std::string::npos) << entry.message;
}

TEST_F(SocialGraphTest, AnUploadedPhotoIsAMultipartPngOfTheTexture) {
  engine::Texture2D image(3, 2);
  std::vector<engine::Color32> pixels;
  std::string expected;
  for (int i = 0; i < 6; ++i) {
    pixels.push_back(engine::Color32(uint8_t(i * 40), uint8_t(200 - i), 7, uint8_t(255 - i)));
    // Pixel 1, for example, is (40, 199, 7, 254) and becomes "28c707fe". All six pixels differ, in
    // alpha too, so a swapped channel, a flipped row or a lost alpha would show.
    expected += fmt::format("{:02x}{:02x}{:02x}{:02x}", i * 40, 200 - i, 7, 255 - i);
  }
  ASSERT_TRUE(image.SetPixels32(pixels));
  Kit().FacebookUploadImage(&image, "look");
  ASSERT_EQ(AwaitRaised(1).size(), 1u);
  nlohmann::json r = Request();
  ASSERT_EQ(r["path"], "/me/photos");
  ASSERT_EQ(r["parts"].size(), 2u);
  EXPECT_EQ(r["parts"][0]["name"], "image");
  EXPECT_EQ(r["parts"][0]["filename"], "MyImage.png");
  EXPECT_EQ(r["parts"][1]["name"], "message");
  EXPECT_EQ(r["parts"][1]["payload"], "look");
  // Compares decoded pixels and not file bytes, so the PNG compression may change freely.
  EXPECT_EQ(r["parts"][0]["rgba"], expected);
  EXPECT_THROW(Kit().FacebookUploadImage(nullptr, "x"), std::invalid_argument);
}

TEST_F(SocialGraphTest, AnAppRequestIsDeletedUnderTheOwnIdOnly) {
  // Deleting takes two requests: the first asks for the user's own id, the second addresses the
  // request id and that id joined by "_", here "req5_10000000001".
  Kit().FacebookDelAppRequest("req5");
  auto raised = AwaitRaised(1);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(Event(raised[0]), Event(R"({"Method":"OnFBDelAppRequest","info":"{\"success\": true}"})"));
  EXPECT_EQ(Request()["path"], "/me?fields=id");
  nlohmann::json del = Request();
  EXPECT_EQ(del["path"], "/req5_10000000001");
  // The deletion is a form field, not an HTTP DELETE.
  EXPECT_EQ(del["body"], "method=delete");

  // The address is changed after the initialisation and still takes effect on the next request.
  engine::Settings::Global().Set("platform.social.graphUrl", peer.Url("/other"));  // answers without an id
  Forget();
  Kit().FacebookDelAppRequest("req6");
  // Waits until the id request has reached the peer and takes its record off the queue.
  Request();
  auto warned = [&] { return env.Warnings().back().rfind("FacebookDelAppRequest", 0) == 0; };
  // No event is expected here, so AwaitRaised(1) serves just to run frames until the answer has
  // come back and the warning is logged.
  for (int i = 0; i < 100 && !warned(); ++i) AwaitRaised(1);
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(env.Warnings().back(), R"(FacebookDelAppRequest 找不到自己的Facebook ID info ={"path": "/other/me?fields=id"})");
}

TEST_F(SocialGraphTest, TheProfilePictureArrivesAsATextureOrAsAnErrorLine) {
  engine::Texture2D* got = nullptr;
  // The picture comes over HTTP, so the callback runs during a later frame and the loop below has
  // to keep frames going.
  FBWrapper::Instance()->GetProfilePic([&](engine::Texture2D* t) { got = t; });
  for (int i = 0; i < 500 && !got; ++i) {
    env.sim.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(Request()["path"], std::string("/") + user + "/picture?type=large");
  EXPECT_EQ(got->width(), 3);
  EXPECT_EQ(got->height(), 2);

  Social::Reset();
  FBToolKit::Reset();
  Init({{"userId", "missing"}});
  LogIn();
  got = nullptr;
  size_t errors = env.Errors().size();
  FBWrapper::Instance()->GetProfilePic([&](engine::Texture2D* t) { got = t; });
  // Waits for the error count to change, since the callback is not expected to deliver a texture
  // that could end the loop.
  for (int i = 0; i < 500 && env.Errors().size() == errors; ++i) {
    env.sim.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(env.Errors().size(), errors + 1);
}

}  // namespace
}  // namespace tabla
