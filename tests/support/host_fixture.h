// HostFixture: the root component in a virtual-clock world with every higher layer replaced by a
// recording fake, and one journal of what happened, in order: the fakes' calls, the journalled log
// lines ("FSMState change ...", "游戏开始运行", "LuaState start", "script ..." from the test scripts),
// progress captions, module creation and the end of the SDK start-up (seen after each frame's
// routines). Each entry also keeps the game time at which it was made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/core_component_types.h"
#include "core/app/root_services.h"
#include "core/app/tabla_client.h"
#include "core/base/number_text.h"
#include "core/links/content_links.h"
#include "core/links/net_links.h"
#include "core/links/platform_links.h"
#include "core/links/ui_links.h"
#include "core/lua/lua_bindings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "support/core_env.h"

namespace tabla::testing {

// The two vectors run in parallel: times[i] belongs to events[i]. Add is the one place here that
// grows them, and anything that edits one directly must edit the other too.
struct HostJournal {
  std::vector<std::string> events;
  std::vector<double> times;

  // Without a current world the time is 0, so entries made before the world exists still count as
  // present in Has.
  void Add(const std::string& event) {
    events.push_back(event);
    times.push_back(engine::World::Current() ? engine::World::Current()->frame_time().time : 0);
  }
  // The time of the first event equal to `event`; -1 when absent.
  double TimeOf(const std::string& event) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == event) return times[i];
    return -1;
  }
  // Relies on game times never being negative, since -1 is TimeOf's mark for an absent event. The
  // match is on the whole text, not on a prefix.
  bool Has(const std::string& event) const { return TimeOf(event) >= 0; }
  size_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
};

// The package is the `assets` map: Contains and LoadTextAsset both answer from it without a
// journal entry, so lookups do not crowd the order of events.
class FakePackage final : public VersionManagerLink {
 public:
  explicit FakePackage(HostJournal* j) : journal(j) {}
  // The co_return makes this a coroutine, so the throw happens inside the routine's body and
  // passes through its promise. The journal entry comes first and therefore stays even when the
  // start fails.
  engine::Routine Init() override {
    journal->Add("VersionManager.Init");
    if (init_throws) throw std::runtime_error(init_throws);
    co_return;
  }
  bool Contains(const std::string& path) override { return assets.count(path) > 0; }
  // A missing path gives nullopt, while an asset stored with empty text gives an empty string, so
  // callers can tell the two apart.
  std::optional<std::string> LoadTextAsset(const std::string& path) override {
    auto it = assets.find(path);
    if (it == assets.end()) return std::nullopt;
    return it->second;
  }
  void ClearDownloadData() override { journal->Add("VersionManager.ClearDownloadData"); }
  void HandleAutoDownload() override { journal->Add("VersionManager.HandleAutoDownload"); }
  CorvanaDelegates::ObjectDelegate* InitCallBack() override { return &init_call_back; }

  HostJournal* journal;
  std::map<std::string, std::string> assets;
  // Null means no failure; otherwise this is the text of the exception that Init throws.
  const char* init_throws = nullptr;
  CorvanaDelegates::ObjectDelegate init_call_back;
};

// Stands in for the update step in three ways: it finishes at once, it waits until the test or
// SkipHotUpdate calls `finish`, or it throws, depending on finish_at_once and handle_throws.
class FakeUpdate final : public UpdateManagerLink {
 public:
  explicit FakeUpdate(HostJournal* j) : journal(j) {}
  engine::Routine RequestVersionInfo(bool showProgress) override {
    journal->Add("UpdateManager.RequestVersionInfo(" + BoolText(showProgress) + ")");
    co_return;
  }
  // An ordinary function, not a coroutine: the journal entry and the throw happen during the call
  // itself, before any routine exists. This differs from FakePackage::Init, whose throw lies
  // inside the routine.
  engine::Routine HotUpdateHandle(std::function<void()> finishFunc) override {
    journal->Add("UpdateManager.HotUpdateHandle");
    if (handle_throws) throw std::runtime_error(handle_throws);
    // Stored after the throw, so a failed call leaves `finish` as it was. It is stored even when
    // finish_at_once is set.
    finish = finishFunc;
    // With finish_at_once false, Finish gets an empty function and its routine ends without
    // calling back, which leaves the update pending.
    return Finish(finish_at_once ? finishFunc : nullptr);
  }
  // `finish` is not cleared, so each call runs it again; after an update that finished at once, a
  // skip makes a second callback.
  void SkipHotUpdate() override {
    journal->Add("UpdateManager.SkipHotUpdate");
    if (finish) finish();
  }

  HostJournal* journal;
  bool finish_at_once = true;
  const char* handle_throws = nullptr;
  std::function<void()> finish;

 private:
  // The callback is taken by value so that the coroutine frame holds its own copy; the parameter
  // of HotUpdateHandle is gone once that call returns.
  static engine::Routine Finish(std::function<void()> f) {
    if (f) f();
    co_return;
  }
};

class FakeHotfix final : public LocalHotfixLink {
 public:
  // `throws` wins over `on`: while it is set, no answer is given.
  bool isLocalHotfix() override {
    if (throws) throw std::runtime_error(throws);
    return on;
  }
  bool on = false;
  const char* throws = nullptr;
};

class FakeResources final : public ResourceManagerLink {
 public:
  // Counted, not journalled, so tests of the event order need not filter these calls out.
  void Update() override { ++updates; }
  int updates = 0;
};

class FakePanels final : public PanelManagerLink {
 public:
  explicit FakePanels(HostJournal* j) : journal(j) {}
  void CreatePanel(const std::string& path, const std::string& name, bool isScene) override {
    journal->Add("PanelManager.CreatePanel " + path + " " + name + " " + BoolText(isScene));
  }
  HostJournal* journal;
};

// Keeps the callbacks along with the texts, so a test can press either button by calling confirm
// or cancel.
struct Dialog {
  std::string id, content, confirmText, cancelText;
  std::function<void()> confirm, cancel;
};

class FakeTips final : public TipsManagerLink {
 public:
  explicit FakeTips(HostJournal* j) : journal(j) {}
  void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
            std::function<void()> cancelEvent, const std::string& confirmBtnText,
            const std::string& cancenlBtnText) override {
    journal->Add("TipsManager.Push " + id);
    // Push takes the callbacks before the button texts, but Dialog holds the texts first, so the
    // arguments are reordered here. References into `dialogs` last only until the next Push, which
    // may move the elements.
    dialogs.push_back({id, content, confirmBtnText, cancenlBtnText, confirmEvent, cancelEvent});
  }
  HostJournal* journal;
  std::vector<Dialog> dialogs;
};

// The name prefixes each journal entry, so calls to the different wrappers can be told apart, as
// in "FBToolKit.OnInit".
class FakeWrapper final : public ISDKBehaviour {
 public:
  FakeWrapper(HostJournal* j, std::string name) : journal(j), name(std::move(name)) {}
  void OnInit() override {
    journal->Add(name + ".OnInit");
    // The entry is already written, so a wrapper that fails to start still shows that it was
    // tried.
    if (init_throws) throw std::runtime_error(init_throws);
  }
  void OnDestroy() override { journal->Add(name + ".OnDestroy"); }
  void OnApplicationPause(bool isPause) override {
    journal->Add(name + ".OnApplicationPause(" + BoolText(isPause) + ")");
  }

  HostJournal* journal;
  std::string name;
  const char* init_throws = nullptr;
};

class FakeWrappers final : public SDKWrappersLink {
 public:
  explicit FakeWrappers(HostJournal* j) : journal(j) {
    // The order of this list is the order in which Wrappers hands them out.
    for (const char* name : {"BuglyToolkit", "AdjustToolKit", "FirebaseUtils", "FBToolKit"})
      wrappers.push_back(std::make_unique<FakeWrapper>(j, name));
  }
  // The pointers are borrowed: `wrappers` keeps ownership, so they are valid only while this fake
  // lives.
  std::vector<ISDKBehaviour*> Wrappers() override {
    std::vector<ISDKBehaviour*> out;
    for (auto& w : wrappers) out.push_back(w.get());
    return out;
  }
  void FacebookActivateApp() override { journal->Add("FBToolKit.FacebookActivateApp"); }

  HostJournal* journal;
  std::vector<std::unique_ptr<FakeWrapper>> wrappers;
};

class FakeTovenkit final : public TovenkitLink {
 public:
  explicit FakeTovenkit(HostJournal* j) : journal(j) {}
  int GetAPILevel() override { return api_level; }
  bool FixAndroidOCrash() override {
    journal->Add("Tovenkit.FixAndroidOCrash");
    if (fix_throws) throw std::runtime_error(fix_throws);
    // Fails failures_left times, then succeeds. With 2 the calls leave 1, 0 and -1 and return
    // false, false, true; with the default 0 the first call succeeds. A call that throws does not
    // use up a failure.
    return --failures_left < 0;
  }
  HostJournal* journal;
  int api_level = 0;
  int failures_left = 0;
  const char* fix_throws = nullptr;
};

class FakeTcp final : public TcpClientLink {
 public:
  explicit FakeTcp(HostJournal* j) : journal(j) {}
  void disConnect() override { journal->Add("TcpClient.disConnect"); }
  void TickClient() override {
    journal->Add("TcpClient.TickClient");
    // Runs after the entry is written, so whatever the hook journals follows its tick.
    if (on_tick) on_tick();
  }
  HostJournal* journal;
  std::function<void()> on_tick;
};

class FakeHttp final : public CorvanaHttpClientLink {
 public:
  explicit FakeHttp(HostJournal* j) : journal(j) {}
  void releaseMessage() override { journal->Add("CorvanaHttpClient.releaseMessage"); }
  HostJournal* journal;
};

// Records module creation and the end of the SDK start-up after each frame's routines.
class StartWatcher final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("StartWatcher")
  HostJournal* journal = nullptr;

 protected:
  // Compares only the number of modules with that of the last frame, so a swap that keeps the
  // count is not seen. Modules made within one frame share one entry, their names joined by
  // commas, as in "modules A,B".
  void LateUpdate() override {
    TablaClient* root = TablaClient::Instance();
    // No root counts as no modules, so nothing is written before the root exists.
    const int modules = root ? root->ModuleCount() : 0;
    if (modules != modules_) {
      std::string names;
      for (const auto& m : root->Modules()) names += (names.empty() ? "" : ",") + m->Name();
      journal->Add("modules " + names);
      modules_ = modules;
    }
    // sdk_ready_ latches, so the entry is made once per watcher even though the flag is read each
    // frame.
    if (TablaClient::isInitSDK() && !sdk_ready_) {
      journal->Add("sdk ready");
      sdk_ready_ = true;
    }
  }

 private:
  int modules_ = 0;
  bool sdk_ready_ = false;
};

// Test scripts: every "LuaAPI" function the host calls logs "script <what>".
inline const char* kJournalMainLua = R"(
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }
local function say(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  Logger.Infor("script " .. table.concat(parts, " "))
end
function Main() say("Main") end
function LuaAPI.GameUpdate(dt, udt) say("GameUpdate", string.format("%.4f", dt), string.format("%.4f", udt)) end
function LuaAPI.Tcp.OnStart() say("OnStart") end
function LuaAPI.Tcp.OnSocket(cmd, code, body) say("OnSocket", cmd, code, body) end
function LuaAPI.Http.OnNotify(id, result) say("Http.OnNotify", id, result) end
function LuaAPI.Native.OnNotify(id, arg) say("Native.OnNotify", id, arg) end
function LuaAPI.UI.OnNotify(id, a, b) say("UI.OnNotify", id, a, b) end
function LuaAPI.UI.OnEvent(id, a, b, c) say("UI.OnEvent", id, a, b, c) end
function LuaAPI.KestroGameObjectNotify(id, msg) say("KestroGameObjectNotify", id, msg) end
function LuaAPI.OnTextDownload(url, result, text) say("OnTextDownload", url, result, text) end
function LuaAPI.OnTextureDownload(url, result, tex) say("OnTextureDownload", url, result, tex) end
)";

// SetUp prepares everything but the root. A test first sets flags on the fakes or changes files
// and settings, then calls StartRoot and steps frames, and last checks the journal.
class HostFixture : public ::testing::Test {
 protected:
  // SetUp writes it as a quoted string into AppVersion.txt; tests can compare against this
  // constant instead of repeating the number.
  static constexpr std::int32_t kStamp = 1767081600;

  // env is a member, so its resets have already run here, and the settings, files and log listener
  // below land on the fresh state.
  void SetUp() override {
    TablaClient::ResetProcessState();
    RegisterCoreComponentTypes();
    engine::Log::SetPassAll(true);
    // This listener comes in addition to the one of env: env.logs keeps the entries for Messages,
    // while the journal takes just the lines JournalLog lets through.
    engine::Log::AddListener([this](const engine::LogEntry& e) { JournalLog(e); });
    package = std::make_shared<FakePackage>(&journal);
    update = std::make_shared<FakeUpdate>(&journal);
    hotfix = std::make_shared<FakeHotfix>();
    resources = std::make_shared<FakeResources>();
    panels = std::make_shared<FakePanels>(&journal);
    tips = std::make_shared<FakeTips>(&journal);
    wrappers = std::make_shared<FakeWrappers>(&journal);
    tovenkit = std::make_shared<FakeTovenkit>(&journal);
    tcp = std::make_shared<FakeTcp>(&journal);
    http = std::make_shared<FakeHttp>(&journal);
    // The fixture keeps its own shared_ptr of the concrete type, so tests can still set the flags
    // and read the records of a fake after it is installed.
    VersionManagerLink::Install(package);
    UpdateManagerLink::Install(update);
    LocalHotfixLink::Install(hotfix);
    ResourceManagerLink::Install(resources);
    PanelManagerLink::Install(panels);
    TipsManagerLink::Install(tips);
    SDKWrappersLink::Install(wrappers);
    TovenkitLink::Install(tovenkit);
    TcpClientLink::Install(tcp);
    CorvanaHttpClientLink::Install(http);
    ConnectRootServices();
    // The IP lookup goes to a port nobody listens on unless a test says otherwise.
    engine::Settings::Global().Set("core.ipHost", "127.0.0.1:9");
    engine::Settings::Global().Set("core.ipKeyValue", "test-key");
    // IPProtocol is a static that CoreEnv does not set back itself, so TearDown writes "https"
    // again.
    TablaConst::IPProtocol = "http";
    env.WriteChannel("demo", "", "Tabla");
    WriteStreaming("AppVersion.txt", R"({"timestamp": ")" + std::to_string(kStamp) + R"("})");
    WriteStreaming("CSLanguage/SupportLanguage.txt", R"({"common": "en,ph"})");
    WriteStreaming(
        "CSLanguage/CSLocalizable_EN.txt",
        "CheckingVersion = \"Checking version\"\nUpdating = \"Updating\"\nLoading = \"Loading\"\n");
    WriteStreaming("CSLanguage/CSLocalizable_PH.txt", "Loading = \"Naglo-load\"\n");
    package->assets["Assets/Scripts_lua/Main.lua"] = kJournalMainLua;
    // Only the caption and the progress value reach the journal; the flag and the other two
    // strings are dropped.
    TablaClient::updateProgress.Add(CorvanaDelegates::UpdateProgressDelegate::BindCallable(
        [this](const std::string& info, float progress, bool, const std::string&, const std::string&) {
          journal.Add("progress " + info + " " + FloatText(progress));
        }));
    // Built last, so the fakes, settings and files are in place before any object can be created
    // in it.
    world = std::make_unique<engine::World>(engine::WorldOptions{.virtual_clock = true});
  }

  void TearDown() override {
    // The world goes first, so calls its objects make while they are destroyed still reach the
    // installed fakes and the journal.
    world.reset();
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the braced list has no common element type to loop over.
    for (auto uninstall :
         {+[] { VersionManagerLink::Install(nullptr); }, +[] { UpdateManagerLink::Install(nullptr); },
          +[] { LocalHotfixLink::Install(nullptr); }, +[] { ResourceManagerLink::Install(nullptr); },
          +[] { PanelManagerLink::Install(nullptr); }, +[] { TipsManagerLink::Install(nullptr); },
          +[] { SDKWrappersLink::Install(nullptr); }, +[] { TovenkitLink::Install(nullptr); },
          +[] { TcpClientLink::Install(nullptr); }, +[] { CorvanaHttpClientLink::Install(nullptr); }})
      uninstall();
    TablaClient::ResetProcessState();
    TablaConst::IPProtocol = "https";
    TablaConst::IPPath = "json";
  }

  void WriteStreaming(const std::string& relative, const std::string& text) {
    WriteFile(env.app() / "StreamingAssets" / relative, text);
  }

  // The root on a new object, with the watcher behind it.
  TablaClient* StartRoot() {
    TablaClient* root = engine::GameObject::Create("Root")->AddComponent<TablaClient>();
    // The journal pointer must be set before the first frame, because LateUpdate writes through it
    // unchecked. No frame runs here, so a caller still has to step the world.
    engine::GameObject::Create("Watcher")->AddComponent<StartWatcher>()->journal = &journal;
    return root;
  }

  // Steps without waiting for web results; use RunUntil when a test depends on one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Steps frames (waiting for web results in between) until `done` or `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 300) {
    // The condition is checked before each step, so one that already holds costs no frame. With a
    // limit of 300 there are at most 300 steps and 301 checks, the last one after the final step.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world->web().WaitForDelivery(std::chrono::milliseconds(2));
      world->Step();
    }
    return done();
  }
  // Searches the whole journal, so an event from earlier in the test returns true at once. To wait
  // for a repeat, use RunUntil with Count.
  bool RunUntilEvent(const std::string& event, int limit = 300) {
    return RunUntil([&] { return journal.Has(event); }, limit);
  }

  // Drops entries equal to a noise text, not those that merely start with it. The order is kept,
  // but the indexes no longer match journal.times.
  std::vector<std::string> Without(const std::vector<std::string>& noise) const {
    std::vector<std::string> out;
    for (const auto& e : journal.events)
      if (std::find(noise.begin(), noise.end(), e) == noise.end()) out.push_back(e);
    return out;
  }

  std::vector<std::string> Errors() const { return env.Messages(engine::LogType::Error); }

  CoreEnv env;
  // The fakes hold raw pointers to it, so it is declared before them and outlives the fixture's
  // references to them.
  HostJournal journal;
  std::shared_ptr<FakePackage> package;
  std::shared_ptr<FakeUpdate> update;
  std::shared_ptr<FakeHotfix> hotfix;
  std::shared_ptr<FakeResources> resources;
  std::shared_ptr<FakePanels> panels;
  std::shared_ptr<FakeTips> tips;
  std::shared_ptr<FakeWrappers> wrappers;
  std::shared_ptr<FakeTovenkit> tovenkit;
  std::shared_ptr<FakeTcp> tcp;
  std::shared_ptr<FakeHttp> http;
  std::unique_ptr<engine::World> world;

 private:
  void JournalLog(const engine::LogEntry& e) {
    // None of these texts is the start of another, so a message matches at most one and is
    // journalled once. Only the beginning counts: "script Main" is kept, "a script Main" is not.
    static const char* kKept[] = {"FSMState change", "游戏开始运行", "LuaState start", "script ",
                                  "Error : GameModule"};
    for (const char* kept : kKept)
      if (e.message.rfind(kept, 0) == 0) journal.Add(e.message);
  }
};

}  // namespace tabla::testing
