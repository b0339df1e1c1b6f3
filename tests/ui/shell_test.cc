// The UI shell and facade on the demo's templates: the dialog queue clicked through the UI camera,
// the loading view's texts, the debug window's filter, panels, the facade's paths and colour modes,
// and the relabelling of templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/asset_manager.h"
#include "content/content_setup.h"
#include "content/package/asset_package.h"
#include "content/version_manager.h"
#include "core/app/tabla_client.h"
#include "core/config/channel_data.h"
#include "engine/ui/widgets/ui_slider.h"
#include "core/links/content_links.h"
#include "engine/render/screen.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/text/ui_label.h"
#include "support/core_env.h"
#include "engine/lua/binding.h"
#include "ui/bindings/bind_toolkit.h"
#include "ui/facade/ui_tools.h"
#include "ui/shell/imo.h"
#include "ui/shell/loading_view.h"
#include "ui/shell/log_manager.h"
#include "ui/shell/panel_manager.h"
#include "ui/shell/tips_manager.h"
#include "ui/ui_setup.h"

namespace tabla {
namespace {

using engine::GameObject;
using engine::ui::UILabel;
using engine::ui::UIWidget;

// Drives dialogs, panels, the loading view, the debug window and the facade against the demo's own
// UI templates, in a scene stepped by hand. SetUp copies the templates, clears the shell's static
// state, builds a world and puts one UIRoot in it; the tests then open panels or push dialogs,
// step frames and read the labels and objects that result. Dialog tests press buttons through
// Click and collect what the actions did in ran. The singletons outlive a test, so they are reset
// both before the world is built and after it is gone.
class ShellTest : public ::testing::Test {
 protected:
  // The order matters: the templates must be on disk before LoadTemplate reads them, the types and
  // links are registered before a template is instantiated, and the world must exist before an
  // object is made in it.
  void SetUp() override {
    // The recursive copy makes its own target folder but not that folder's parents, so Resources
    // has to exist first.
    std::filesystem::create_directories(env.app() / "Resources");
    std::filesystem::copy(std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo/Resources/UI", env.app() / "Resources/UI",
                          std::filesystem::copy_options::recursive);
    engine::Screen::Reset();
    RegisterUiTypes();
    InstallUiLinks();
    IMO::Reset();
    PanelManager::OnReleaseSingleton();
    engine::ui::UICamera::Reset();
    // Time moves with Step and not with the wall clock, so a slow machine does not change how many
    // frames a test needs.
    world = std::make_unique<engine::World>(engine::WorldOptions{.virtual_clock = true});
    auto root = engine::Resources::LoadTemplate("UI/UIRoot");
    // Instances carry "(Clone)" after the template's name, so the root is renamed to let paths
    // such as "UIRoot/LocalTipsPanel(Clone)" resolve.
    root->Instantiate()->set_name("UIRoot");
  }
  // The world goes first, so that objects being destroyed still find the camera and panel state
  // that is reset after it.
  void TearDown() override {
    world.reset();
    engine::ui::UICamera::Reset();
    PanelManager::OnReleaseSingleton();
    IMO::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Looks the dialog up afresh on each call, because the object changes from one dialog to the
  // next; null when none is shown.
  GameObject* Dialog() { return GameObject::Find("UIRoot/LocalTipsPanel(Clone)"); }
  // Gives an empty string when no dialog is shown, so a missing dialog fails the comparison in the
  // test instead of crashing it.
  std::string DialogText() {
    GameObject* d = Dialog();
    return d ? d->transform()->Find("TipsLabel")->gameObject()->GetComponent<UILabel>()->text() : std::string();
  }
  // The click is only queued by the call, and an empty string from QueueClick means it was
  // accepted. The frames afterwards let the camera deliver it and the queue show the next dialog.
  // A failed ASSERT here leaves this helper only, not the calling test.
  void Click(const char* button) {
    GameObject* d = Dialog();
    ASSERT_TRUE(d);
    ASSERT_EQ(engine::ui::UICamera::QueueClick(d->transform()->Find(button)->gameObject()), "");
    Frames(3);
  }

  testing::CoreEnv env;
  std::unique_ptr<engine::World> world;
  // What the dialog actions did, in the order they ran.
  std::vector<std::string> ran;
};

// All three dialogs are pushed before the first frame, so b and c have to wait. Confirm on a
// brings up b, Cancel on b brings up c, and Confirm on c empties the queue; ran shows that each
// press ran one action of the dialog on screen and not of one behind it.
TEST_F(ShellTest, DialogsShowOneAtATimeInPushOrder) {
  Frames(1);
  TipsManager* tips = TipsManager::Instance();
  // The actions copy id, since the loop variable is gone by the time a button is clicked.
  for (std::string id : {"a", "b", "c"})
    tips->Push(id, "text " + id, [this, id] { ran.push_back("confirm " + id); }, [this, id] { ran.push_back("cancel " + id); }, "", "");
  Frames(1);
  EXPECT_EQ(DialogText(), "text a");
  Click("Confirm");
  EXPECT_EQ(DialogText(), "text b");
  Click("Cancel");
  EXPECT_EQ(DialogText(), "text c");
  Click("Confirm");
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"confirm a", "cancel b", "confirm c"}));
  EXPECT_TRUE(tips->tipsList.empty());
}

// With no confirm action the dialog hides Cancel and moves Confirm to the place marked by MidPos.
// The one button left is still the Confirm object, yet its click runs the cancel action.
TEST_F(ShellTest, OneButtonDialogRunsItsCancelActionFromMidPos) {
  Frames(1);
  TipsManager::Instance()->Push("one", "only", nullptr, [this] { ran.push_back("cancel"); }, "", "");
  Frames(1);
  GameObject* d = Dialog();
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->transform()->Find("Cancel")->gameObject()->activeSelf());
  EXPECT_EQ(d->transform()->Find("Confirm")->localPosition(), d->transform()->Find("MidPos")->localPosition());
  Click("Confirm");
  EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
}

// Calls both handlers directly with no frame between them, which two clicks through the camera
// would not guarantee. The first press settles the dialog; the second must neither run a's cancel
// action nor use up b.
TEST_F(ShellTest, BothButtonsInOneFrameFinishOnceAndShowTheNextOnce) {
  Frames(1);
  TipsManager* tips = TipsManager::Instance();
  tips->Push("a", "first", [this] { ran.push_back("a"); }, [this] { ran.push_back("a cancel"); }, "", "");
  tips->Push("b", "second", [this] { ran.push_back("b"); }, nullptr, "", "");
  // Kept in a local, so that the second call still goes to the first dialog even if b is at the
  // front of the list by then.
  auto head = tips->tipsList.front();
  head->ConfirmHandler();
  head->CancelHandler();
  Frames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
  int dialogs = 0;
  // Counts the children by name because Find would return one dialog even if two were there.
  for (size_t i = 0; i < IMO::UIRoot()->child_count(); ++i)
    if (IMO::UIRoot()->child_object(i)->name() == "LocalTipsPanel(Clone)") ++dialogs;
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(DialogText(), "second");
}

// Checks first how the version text is put together, then how the loading view picks its caption
// from the message, the size and the speed.
TEST_F(ShellTest, VersionLabelAndProgressCaption) {
  struct Case {
    bool debug;
    std::string branch;
    int revision, module_ctl;
    // In debug mode "DEV" takes the place of branch and revision. Otherwise both are joined with
    // underscores, and an empty branch still keeps its place, which gives the double underscore in
    // "V1.2.3__7_Elite". A ModuleCtl of 1 ends in Standard and 0 in Elite.
    std::string expected;
  } cases[] = {{true, "5", 120, 1, "V1.2.3_DEV_Standard"}, {false, "5", 120, 0, "V1.2.3_5_120_Elite"}, {false, "", -1, 0, "V1.2.3__7_Elite"}};
  for (auto& c : cases) {
    auto channel = std::make_shared<ChannelData>();
    channel->Version = "1.2.3", channel->Branch = c.branch, channel->Svn = 7, channel->ModuleCtl = c.module_ctl;
    AppData::SetChannelData(channel);
    AppConst::DebugMode = c.debug;
    // A stored revision wins over the channel's Svn: the second row shows 120, not 7. The last row
    // must delete the key, or the 120 saved by the row before would be used in place of 7.
    if (c.revision >= 0) PersistentDataMgr::SetInt(TablaConst::SvnVersionKey, c.revision);
    else PersistentDataMgr::DeleteKey(TablaConst::SvnVersionKey);
    EXPECT_EQ(LoadingView::VersionText(), c.expected);
  }
  AppConst::DebugMode = false;
  GameObject* panel = PanelManager::getInstance()->CreatePanel(TablaConst::LoadingViewPath, "Loading", false);
  ASSERT_TRUE(panel);
  auto* view = panel->GetComponent<LoadingView>();
  auto caption = [&] { return panel->transform()->Find("ContentPanel/Label")->gameObject()->GetComponent<UILabel>()->text(); };
  // Goes through the client and not the view, so it also checks that the call reaches the open
  // loading view. With the flag off the bar is hidden and the message is the caption.
  TablaClient::UpdateProgress("Checking version", -1, false, "", "");
  EXPECT_EQ(caption(), "Checking version");
  EXPECT_FALSE(view->progressBar->gameObject()->activeSelf());
  // Once the bar is shown, a size text replaces the message: "x" does not appear.
  view->UpdateInfoAndProgress("x", 0.5f, true, "10MB/20MB", "");
  EXPECT_EQ(caption(), "10MB/20MB");
  view->UpdateInfoAndProgress("x", 0.5f, true, "10MB/20MB", "1MB/s");
  // The literal is split after \x88 because a hex escape takes in every hex digit that follows it;
  // joined to "1MB/s" it would be read as \x881.
  EXPECT_EQ(caption(), "10MB/20MB\xEF\xBC\x88" "1MB/s\xEF\xBC\x89");
  EXPECT_TRUE(view->progressBar->gameObject()->activeSelf());
}

// The last argument of CreatePanel marks a scene panel. Closing the only open scene panel is put
// off until another one opens, while a scene panel with another beside it closes at once.
TEST_F(ShellTest, PanelsOpenOnceAndScenePanelsWaitForTheNext) {
  PanelManager* pm = PanelManager::getInstance();
  GameObject* a = pm->CreatePanel(TablaConst::LoadingViewPath, "", false);
  a->SetActive(false);
  // Opening the same path again returns the existing object and makes it active again, rather than
  // building a second one.
  EXPECT_EQ(pm->CreatePanel(TablaConst::LoadingViewPath, "", false), a);
  EXPECT_TRUE(a->activeSelf());
  // A template that cannot be loaded gives null and leaves no entry behind in panelDic.
  EXPECT_EQ(pm->CreatePanel("UI/Missing", "", false), nullptr);
  EXPECT_EQ(pm->panelDic.count("UI/Missing"), 0u);

  GameObject* s1 = pm->CreatePanel("UI/Reservation/Prefab/LogErrorWin", "", true);
  // A handle turns false once its object is destroyed, whereas the raw pointer could not be tested
  // after that.
  engine::Handle<GameObject> h1(s1);
  // The loading view is open too, but it was not opened as a scene panel and so does not count as
  // another one.
  pm->Destroy("UI/Reservation/Prefab/LogErrorWin");  // the only scene panel: it waits
  Frames(1);
  EXPECT_TRUE(h1);
  GameObject* s2 = pm->CreatePanel(TablaConst::TipsViewPath, "", true);  // the next one closes it
  Frames(1);
  EXPECT_FALSE(h1);
  engine::Handle<GameObject> h2(s2);
  pm->CreatePanel("UI/Reservation/Prefab/LogErrorWin", "", true);
  pm->Destroy(TablaConst::TipsViewPath);  // another scene panel is open: at once
  Frames(1);
  EXPECT_FALSE(h2);

  // A waiting scene panel opened again stops waiting: the next scene panel leaves it open.
  pm->Destroy("UI/Reservation/Prefab/LogErrorWin");
  // LogErrorWin is the only scene panel again after the tips panel closed, so this Destroy waits
  // as the first one did.
  ASSERT_EQ(pm->waitDestroyPanel.size(), 1u);
  // Reopening has to take the path off the waiting list; left there, the next scene panel would
  // close a panel that is in use.
  engine::Handle<GameObject> again(pm->CreatePanel("UI/Reservation/Prefab/LogErrorWin", "", true));
  EXPECT_TRUE(pm->waitDestroyPanel.empty());
  pm->CreatePanel(TablaConst::TipsViewPath, "", true);
  Frames(1);
  EXPECT_TRUE(again);
}

// Warnings are dropped, and so is the error about HeardBeatUpdate, which leaves isHanding false.
// Of the two entries that pass, the first goes to the window and the second waits in queueInfos
// while the window is busy.
TEST_F(ShellTest, DebugWindowShowsErrorsAndExceptionsOnly) {
  AppConst::DebugMode = true;
  GameObject* go = world->CreateGameObject("Holder");
  auto* logs = go->AddComponent<LogManager>();
  engine::Log::Warning("a warning");
  engine::Log::Error("HeardBeatUpdate timed out");
  EXPECT_FALSE(logs->isHanding);
  engine::Log::Error("first");
  engine::Log::Exception("second", "at somewhere");
  Frames(1);
  EXPECT_TRUE(logs->isHanding);
  ASSERT_EQ(logs->queueInfos.size(), 1u);
  EXPECT_EQ(logs->queueInfos.front().condition, "second");
  auto* win = GameObject::Find("LogErrorWin(Clone)");
  ASSERT_TRUE(win);
  // The text is the log type and then the message, with a blank line after each.
  EXPECT_EQ(win->GetComponent<LogView>()->errorTex->text(), "Error\n\nfirst\n\n");
  // The flag is static and would otherwise stay on for the tests that follow.
  AppConst::DebugMode = false;
}

// Covers the facade's edge cases: odd paths, objects outside the UI root, unknown layers and
// missing components.
TEST_F(ShellTest, FacadePathsAndLookups) {
  GameObject* root = IMO::UIRoot();
  GameObject* a = world->CreateGameObject("a");
  a->transform()->SetParent(root->transform());
  GameObject* b = world->CreateGameObject("b");
  b->transform()->SetParent(a->transform());
  // Inactive on purpose: the path lookup and the layer change below must still reach b.
  b->SetActive(false);
  struct Case {
    const char* path;
    // Names are matched exactly, case included, and an empty segment is not skipped, so a doubled
    // or a trailing slash finds nothing.
    GameObject* expected;
  } cases[] = {{"a/b", b}, {"a//b", nullptr}, {"A/b", nullptr}, {"a/b/", nullptr}};
  for (auto& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(UITools::GetGameObject(&path, root), c.expected) << c.path;
  }
  std::string empty;
  EXPECT_EQ(UITools::GetGameObject(&empty, root), root);
  // An empty path names the root itself for objects, but the component lookup gives null for it
  // even though the root has a Transform.
  EXPECT_EQ(UITools::GetUIComponent<engine::Transform>("", root), nullptr);
  // The path stops below the UI root: b gives "a/b" with no "UIRoot/" in front. An object outside
  // the root gets its path from its own topmost parent, as with "loose/inner".
  EXPECT_EQ(UITools::GetGameObjectPath(b, true), "a/b");
  EXPECT_EQ(UITools::GetGameObjectPath(a, true), "a");
  GameObject* loose = world->CreateGameObject("loose");
  GameObject* inner = world->CreateGameObject("inner");
  inner->transform()->SetParent(loose->transform());
  EXPECT_EQ(UITools::GetGameObjectPath(inner, false), "loose/inner");
  // Passing a transform instead of the game object leaves the name as it was.
  UITools::SetGameObjectName(a->transform(), "renamed");
  EXPECT_EQ(a->name(), "a");
  // An unknown layer name leaves the layer at 0. A known one is applied to the children as well,
  // which is why b is read below.
  UITools::SetGameObjectLayer(a, std::string("NoSuchLayer"));
  EXPECT_EQ(a->layer(), 0);
  UITools::SetGameObjectLayer(a, std::string("UI"));
  EXPECT_EQ(b->layer(), 5);
  EXPECT_EQ(UITools::PlaySpineAnim(a, 0, "idle", true), nullptr);
  EXPECT_EQ(UITools::SpineAnimTime(nullptr), 0.0f);
}

// The colour modes work on the current colour and remember nothing, so what a call gives depends
// on the calls before it.
TEST_F(ShellTest, ColourModesAndPanelDepths) {
  GameObject* panel = PanelManager::getInstance()->CreatePanel(TablaConst::TipsViewPath, "", false);
  auto* bg = panel->transform()->Find("Bg")->gameObject()->GetComponent<UIWidget>();
  bg->set_color({0.9f, 0.5f, 0.3f, 0.7f});
  // Dark and then normal gives the colour back within rounding and leaves alpha untouched.
  UITools::SetRootDark(panel);
  UITools::SetRootNormal(panel);
  EXPECT_NEAR(bg->color().r, 0.9f, 1e-6f);
  EXPECT_NEAR(bg->color().g, 0.5f, 1e-6f);
  EXPECT_NEAR(bg->color().b, 0.3f, 1e-6f);
  EXPECT_EQ(bg->color().a, 0.7f);
  // A second normal call with no dark before it brightens again, dividing by 0.6 and stopping at
  // 1: 0.9 would be 1.5 and becomes 1, and 0.5 becomes 0.8333.
  UITools::SetRootNormal(panel);
  EXPECT_NEAR(bg->color().r, 1.0f, 1e-6f);
  EXPECT_NEAR(bg->color().g, 0.8333333f, 1e-6f);
  auto* label = panel->transform()->Find("TipsLabel")->gameObject()->GetComponent<UILabel>();
  label->set_color({1, 0, 0, 1});
  // A label is turned into its grey value, 0.299 for pure red. Another widget such as Bg instead
  // has its red set to 0 and its blue to 1.
  UITools::SetRootGrey(panel);
  EXPECT_NEAR(label->color().r, 0.299f, 1e-6f);
  EXPECT_EQ(bg->color().b, 1.0f);
  EXPECT_EQ(bg->color().r, 0.0f);
  // Bg gets its red back, but the label stays grey because its red colour was not kept anywhere.
  UITools::SetRootNorFromGrey(panel);
  EXPECT_EQ(bg->color().r, 1.0f);
  EXPECT_NEAR(label->color().r, 0.299f, 1e-6f);
  EXPECT_EQ(UITools::ChangePanelDepth(panel, -50), 0);
  EXPECT_EQ(UITools::ChangePanelDepth(panel, 60), 20);
}

// Label lines are found by the template's name and not by the instance's, so an instance with
// another name still gets its texts.
TEST_F(ShellTest, RelabellingMatchesATemplateInstantiatedUnderAnotherName) {
  std::map<std::string, std::string> files;
  const std::string dir = "Assets/Arts/Config/Runtime/Language/";
  // A header line names the template, and the lines under it give a label's path and quoted text.
  // The doubled backslash puts a backslash and an n in the file, which the label must show as a
  // real line break.
  files[dir + "PrefabLabelIn_EN.txt"] =
      "-------- Prefab:UI/Reservation/Prefab/LocalTipsPanel.prefab\r\nLocalTipsPanel/Confirm/Label = \"OK\"\r\n"
      "LocalTipsPanel/TipsLabel = \"Line one\\nLine two\"\r\n";
  files[dir + "PrefabLabelIn_PH.txt"] =
      "-------- Prefab:UI/Reservation/Prefab/LocalTipsPanel.prefab\r\nLocalTipsPanel/Confirm/Label = \"Sige\"\r\n";
  // Captures files by reference, so lines added to the map later are seen, and the link has to be
  // removed before the map goes out of scope.
  HostLinks::Get().package_text = [&files](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  MultiLanguageUtil::ClearCaches();
  struct Case {
    const char* language;
    const char* confirm;
    const char* content;
  } cases[] = {{"en", "OK", "Line one\nLine two"}, {"ph", "Sige", ""}};
  for (auto& c : cases) {
    // A new instance for each language, so that no text from the row before is still on the
    // labels.
    GameObject* go = engine::Resources::LoadTemplate(TablaConst::TipsViewPath)->Instantiate(IMO::UIRoot()->transform());
    go->set_name("RenamedDialog");
    // The Filipino file has no line for TipsLabel, and that label must end up empty.
    MultiLanguageUtil::ChangeGameObjectLanuage(TablaConst::TipsViewPath, go, c.language);
    EXPECT_EQ(go->transform()->Find("Confirm/Label")->gameObject()->GetComponent<UILabel>()->text(), c.confirm) << c.language;
    EXPECT_EQ(go->transform()->Find("TipsLabel")->gameObject()->GetComponent<UILabel>()->text(), c.content) << c.language;
  }

  // The labels are those of the resource manager's real asset path (an application's variant).
  struct VariantLink : ResourceManagerLink {
    std::string GetRealAssetPath(const std::string& path) override {
      return path == TablaConst::TipsViewPath ? "UI/Reservation/Prefab/LocalTipsPanel@@demo.prefab" : path;
    }
  };
  // Both sections are now in one file. "Go" instead of "OK" shows that the real asset path chose
  // the section, and the variant's name also starts the label path.
  files[dir + "PrefabLabelIn_EN.txt"] +=
      "-------- Prefab:UI/Reservation/Prefab/LocalTipsPanel@@demo.prefab\r\nLocalTipsPanel@@demo/Confirm/Label = \"Go\"\r\n";
  // Without this the English file parsed for the loop above would be used, without the new
  // section.
  MultiLanguageUtil::ClearCaches();
  ResourceManagerLink::Install(std::make_shared<VariantLink>());
  GameObject* go = engine::Resources::LoadTemplate(TablaConst::TipsViewPath)->Instantiate(IMO::UIRoot()->transform());
  MultiLanguageUtil::ChangeGameObjectLanuage(TablaConst::TipsViewPath, go, "en");
  EXPECT_EQ(go->transform()->Find("Confirm/Label")->gameObject()->GetComponent<UILabel>()->text(), "Go");
  // The links are global, so both are removed before the next test, and the caches are cleared of
  // the texts made up here.
  ResourceManagerLink::Install(nullptr);
  HostLinks::Get().package_text = nullptr;
  MultiLanguageUtil::ClearCaches();
}

// Each tracked instance counts as one reference to its template, and a copy must add its own, or
// destroying the first panel would let the template be unloaded under the copy.
TEST_F(ShellTest, ACopyOfATemplateInstanceHoldsItsOwnTemplateReference) {
  constexpr const char* kPanel = "Assets/UI/Panel.prefab";
  testing::WriteFile(env.app() / "content" / kPanel, R"({"name": "Panel", "children": [{"name": "Inner"}]})");
  // Set before the managers are reset, so that the ones created next start with it.
  engine::Settings::Global().Set("content.simulation", true);
  content::AssetPackage::Reset();
  AssetManager::Destroy();
  RegisterContentTypes();
  // Throws if the template is not tracked, so it may be called only after the load.
  auto refs = [&] { return AssetManager::Instance()->assetReferences.at(kPanel)->refCount(); };
  GameObject* panel = VersionManager::LoadAndInstance(kPanel);
  ASSERT_TRUE(panel);
  GameObject* copy = UITools::CloneGameObject(panel, IMO::UIRoot(), "Copy");
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->GetComponent<DestroyBehaviour>());
  EXPECT_EQ(copy->GetComponent<DestroyBehaviour>()->assetPath, kPanel);
  EXPECT_EQ(refs(), 2);
  // Inner is a part of the panel and carries no tracker, so copying it leaves the count at 2.
  GameObject* inner = UITools::CloneGameObject(panel->transform()->Find("Inner")->gameObject(), nullptr, "Inner2");
  ASSERT_TRUE(inner);
  EXPECT_FALSE(inner->GetComponent<DestroyBehaviour>()) << "no tracker inside the copied part";
  EXPECT_EQ(refs(), 2);

  // The object goes away in the next frame, so the count is read only after a step.
  engine::Destroy(panel);
  Frames(1);
  EXPECT_EQ(refs(), 1);
  EXPECT_FALSE(AssetManager::Instance()->IsDelayedUnloadTimerActive(kPanel)) << "the copy holds it";
  engine::Destroy(copy);
  Frames(1);
  // The last reference does not unload the template at once; it starts the delayed unload timer.
  EXPECT_TRUE(AssetManager::Instance()->IsDelayedUnloadTimerActive(kPanel));
  AssetManager::Destroy();
  content::AssetPackage::Reset();
}

// A script finds the dialog's button, sets callbacks and a depth on it, and then hears a click
// that comes through the UI camera.
TEST_F(ShellTest, ScriptsBuildAScreenAndHearItsClicks) {
  engine::lua::State lua;
  BindToolkit(lua);
  BindUi(lua);
  Frames(1);
  GameObject* panel = PanelManager::getInstance()->CreatePanel(TablaConst::TipsViewPath, "", false);
  ASSERT_TRUE(panel);
  // clicks, direction, effect and path are globals because a later chunk reads them, while the
  // locals end with this one. The call with a nil path only has to pass without an error.
  lua.DoString(R"lua(
    clicks = {}
    local root = IMO.UIRoot
    local dialog = UITools.GetGameObject("LocalTipsPanel(Clone)", root)
    local confirm = UITools.GetGameObject("Confirm", dialog)
    UITools.GetGameObject(nil, root)
    UITools.SetGameObjectLayer(confirm, "UI")
    UITools.SetWidgetDepth(confirm, 7)
    UIEventListener.Get(confirm).onClick = function(go) clicks[#clicks + 1] = go.name end
    UIEventListener.Get(confirm).onPress = function(go, down) clicks[#clicks + 1] = tostring(down) end
    direction = UIScrollView.SpringDirection.Head
    effect = UILabel.Effect.Outline1121
    path = UITools.GetGameObjectPath(confirm, false)
  )lua");
  engine::ui::UICamera::QueueClick(panel->transform()->Find("Confirm")->gameObject());
  Frames(3);
  lua.DoString(R"lua(
    assert(direction == 1 and effect == 4, "enumerations are integers")
    assert(path == "LocalTipsPanel(Clone)/Confirm", path)
    result = table.concat(clicks, ",")
  )lua");
  // One click is heard as press down, press up and then the click itself, hence
  // "true,false,Confirm". The joined text is also the assert's message, so a failure shows what
  // was heard.
  lua.DoString("assert(result == 'true,false,Confirm', result)");
  EXPECT_EQ(panel->transform()->Find("Confirm")->gameObject()->GetComponent<UIWidget>()->depth(), 7);
}

// After the release the facade has to find the UIRoot already in the scene; building another would
// give two roots and leave the camera under the wrong one.
TEST_F(ShellTest, ScreenShotCameraAfterReleaseKeepsOneUiRoot) {
  IMO::OnRelease();
  GameObject* camera = IMO::ScreenShotCamera();
  ASSERT_TRUE(camera);
  int roots = 0;
  for (GameObject* r : world->roots())
    if (r->name() == "UIRoot") ++roots;
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(camera->parent_object(), IMO::UIRoot());
}

// Grey is a change of shader, undone by clearing the flag. A shader named under player.shaders in
// the settings can be found by that name, with the number there as its render queue.
TEST_F(ShellTest, GreyWidgetsSwapShadersAndContentShadersComeFromSettings) {
  GameObject* panel = PanelManager::getInstance()->CreatePanel(TablaConst::TipsViewPath, "", false);
  auto* bg = panel->transform()->Find("Bg")->gameObject()->GetComponent<UIWidget>();
  bg->set_isGray(true);
  EXPECT_EQ(bg->shader()->name(), "Unlit/Transparent Grayed");
  bg->set_isGray(false);
  EXPECT_EQ(bg->shader()->name(), "Unlit/Transparent Colored");
  engine::Settings::SetGlobal(engine::Settings::FromJson(R"({"player": {"shaders": {"Content/Special": 3100}}})"));
  ASSERT_TRUE(engine::Shader::Find("Content/Special"));
  EXPECT_EQ(engine::Shader::Find("Content/Special")->renderQueue(), 3100);
  auto* label = panel->transform()->Find("TipsLabel")->gameObject()->GetComponent<UILabel>();
  label->set_shader(engine::Shader::Find("Content/Special"));
  EXPECT_EQ(label->shader()->name(), "Content/Special");
}

}  // namespace
}  // namespace tabla
