/*
 * Checks how JSON becomes live objects: templates, scenes and files under a Resources folder,
 * along with messages posted from other threads. The fixture registers the component and asset
 * types first, because parsed JSON names them by "$type" and sets their fields by registered name.
 * It also points the application at a temporary folder and owns the world that the created objects
 * live in. Loads through SceneManager and posted messages take effect in world.Step(), so tests
 * check the state before and after it. Expected errors are read from the captured log.
 */
#include "engine/scene/template.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/image_codec.h"
#include "engine/assets/resources.h"
#include "engine/assets/wav.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/heartbeat.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/recorder.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using tabla::testing::Journal;
using tabla::testing::Recorder;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using Lines = std::vector<std::string>;

// A component with fields of several kinds, and a message handler.
class Gauge : public Component {
 public:
  // The "$type" value by which JSON asks for this component, once RegisterTestTypes has run.
  ENGINE_OBJECT_TYPE("Gauge")
  int max = 0;
  double speed = 0;
  std::string caption;
  std::vector<std::string> steps;
  // Handles are filled from "$ref" paths that start at the template's root. A path can fill a
  // handle to an object or, as with `twin`, to a component.
  Handle<GameObject> needle;
  Handle<Gauge> twin;
  std::vector<std::string> received;
  Journal* journal = nullptr;
  void Receive(const std::string& text) { received.push_back(text); }

 protected:
  void Awake() override {
    // Fields are set before Awake.
    awake_caption = caption;
  }

 public:
  std::string awake_caption;
};

// Destroys itself (or its object, with `whole`) in the callback named by `when`; every instance notes
// its callbacks in `journal`.
class Quitter : public Component {
 public:
  // The instance may be gone by the time a test looks, so its record is kept outside it, in the
  // static journal.
  ENGINE_OBJECT_TYPE("Quitter")
  std::string label;
  std::string when;
  bool whole = false;
  // Shared by all instances and kept between tests, so a test has to clear it before use.
  static inline Lines journal;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  // Writes to the journal directly and not through Note, so that a destroy can't be started from
  // inside a destroy.
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

 private:
  // The callback is noted before anything is destroyed, so "a.Awake" comes ahead of "a.OnDestroy".
  // Destroying has to stay the last step, as the members must not be used after it.
  void Note(const std::string& what) {
    journal.push_back(label + "." + what);
    if (what != when) return;
    if (whole) {
      DestroyImmediate(gameObject());
    } else {
      DestroyImmediate(this);
    }
  }
};

// A data asset with registered fields, loaded from an .asset file whose "$type" is "Record".
class Record : public DataAsset {
 public:
  ENGINE_OBJECT_TYPE("Record")
  std::string ChannelID;
  int Version = 0;
};

// SetUp calls this before each test, so registering the same types repeatedly in one process has
// to work.
void RegisterTestTypes() {
  // The members left out here, such as `received` and `awake_caption`, can't be set from JSON: an
  // unregistered name is an error.
  TypeRegistry::AddComponent<Gauge>()
      .Field("max", &Gauge::max)
      .Field("speed", &Gauge::speed)
      .Field("caption", &Gauge::caption)
      .Field("steps", &Gauge::steps)
      .Field("needle", &Gauge::needle)
      .Field("twin", &Gauge::twin)
      .Message("Receive", &Gauge::Receive);
  TypeRegistry::AddComponent<Quitter>()
      .Field("label", &Quitter::label)
      .Field("when", &Quitter::when)
      .Field("whole", &Quitter::whole);
  TypeRegistry::AddAsset<Record>().Field("ChannelID", &Record::ChannelID).Field("Version", &Record::Version);
}

class TemplateTest : public ::testing::Test {
 protected:
  // The resource cache outlives a test, while each test has its own folder. Clearing it here and
  // in TearDown stops one test from being given an asset that another one loaded.
  void SetUp() override {
    RegisterTestTypes();
    Application::Configure({dir.path(), dir / "data", dir / "cache"}, Platform::Desktop);
    Resources::ClearCache();
  }
  void TearDown() override { Resources::ClearCache(); }

  // Members are destroyed in reverse order, so the world goes first, while the log capture and the
  // folder still exist.
  TempDir dir;
  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true}};
};

// Needle is inactive and sits two levels down, so the reference to it tests both path lookup and
// finding inactive objects.
const char* kDial = R"({
  "name": "Dial", "layer": 5, "tag": "Gauge",
  "components": [{"$type": "Gauge", "max": 7, "speed": 2.5, "caption": "rpm", "steps": ["a", "b"],
                  "needle": {"$ref": "Face/Needle"}, "twin": {"$ref": ""}}],
  "children": [{"name": "Face", "children": [{"name": "Needle", "active": false}]}]
})";

TEST_F(TemplateTest, InstantiatesTheTreeWithFieldValuesAndReferences) {
  auto tmpl = Template::Parse(kDial, "Dial.prefab");
  GameObject* dial = tmpl->Instantiate();
  EXPECT_EQ(dial->name(), "Dial(Clone)");
  EXPECT_EQ(dial->layer(), 5);
  EXPECT_TRUE(dial->CompareTag("Gauge"));
  auto* gauge = dial->GetComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->max, 7);
  EXPECT_EQ(gauge->speed, 2.5);
  EXPECT_EQ(gauge->awake_caption, "rpm");
  EXPECT_EQ(gauge->steps, (Lines{"a", "b"}));
  ASSERT_TRUE(gauge->needle);
  EXPECT_EQ(gauge->needle->transform()->Path(), "Dial(Clone)/Face/Needle");
  EXPECT_FALSE(gauge->needle->activeSelf());
  EXPECT_EQ(gauge->twin.get(), gauge);

  // The second copy hangs under the first, so both needles are in one tree. Its reference must
  // still lead to the needle inside its own copy.
  GameObject* second = tmpl->Instantiate(dial->transform());
  EXPECT_EQ(second->transform()->parent(), dial->transform());
  EXPECT_NE(second->GetComponent<Gauge>()->needle.get(), gauge->needle.get())
      << "references stay in their copy";
}

TEST_F(TemplateTest, BadTemplatesNameTheProblemAndLeaveNothing) {
  struct Case {
    const char* json;
    const char* message_part;
  };
  // The rows go from an unknown key to a reference that leads nowhere. In the nested one the
  // message has to give the object's path, 'A/B', as well as the component and field.
  const Case cases[] = {
      {R"({"name": "A", "colour": 1})", "unknown key or bad value \"colour\""},
      {R"({"name": "A", "components": [{"$type": "Nope"}]})", "no component type 'Nope'"},
      {R"({"name": "A", "components": [{"$type": "Gauge", "maxx": 1}]})", "Gauge has no field 'maxx'"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"$type": "Gauge", "max": "x"}]}]})",
       "object 'A/B': Gauge.max: bad value"},
      {R"({"name": "A", "components": [{"$type": "Gauge", "needle": {"$ref": "Missing"}}]})",
       "no object at 'Missing'"},
  };
  for (const auto& c : cases) {
    // Parse and Instantiate are both inside the try, so the test does not depend on which of them
    // finds the problem.
    try {
      Template::Parse(c.json, "t.prefab")->Instantiate();
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("t.prefab: ", 0), 0u) << e.what();
    }
    // Some failures come with objects perhaps already built; none may remain in the world.
    EXPECT_EQ(world.object_count(), 0u) << c.json;
  }
}

// A chain of `depth` objects, each the only child of the one before.
std::string Nested(int depth) {
  // The first "]}" closes the innermost object and the second loop closes the depth - 1 around it.
  // Nested(2) gives {"name": "n", "children": [{"name": "n", "children": []}]}.
  std::string json;
  for (int i = 0; i < depth; ++i) json += R"({"name": "n", "children": [)";
  json += "]}";
  for (int i = 1; i < depth; ++i) json += "]}";
  return json;
}

TEST_F(TemplateTest, NestingIsLimitedTo256Levels) {
  GameObject* deepest_allowed = Template::Parse(Nested(256), "deep.prefab")->Instantiate();
  ASSERT_NE(deepest_allowed, nullptr);
  // The allowed chain has to go before the loop, which expects an empty world after each failure.
  DestroyImmediate(deepest_allowed);
  // 257 is the first depth refused; 10000 checks that input far past the limit ends in the same
  // error.
  for (int depth : {257, 10000}) {
    try {
      Template::Parse(Nested(depth), "deep.prefab")->Instantiate();
      ADD_FAILURE() << "no error at depth " << depth;
    } catch (const TemplateError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("deep.prefab: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("nest deeper than 256 levels"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.object_count(), 0u);
  }
}

// Instantiation activates the tree the way an object does: a component that destroys itself or its
// object in Awake or OnEnable leaves the others their callbacks.
TEST_F(TemplateTest, AComponentThatDestroysItselfOnInstantiationSkipsNobody) {
  struct Case {
    const char* quitter;
    Lines expected;
    bool root_left;
  };
  // Component a gets both of its callbacks before b gets its first. In the first row a is
  // destroyed in Awake, so it has no OnEnable, but b still gets both of its own.
  const Case cases[] = {
      {R"({"$type": "Quitter", "label": "a", "when": "Awake"})",
       {"a.Awake", "a.OnDestroy", "b.Awake", "b.OnEnable"},
       true},
      {R"({"$type": "Quitter", "label": "a", "when": "OnEnable"})",
       {"a.Awake", "a.OnEnable", "a.OnDestroy", "b.Awake", "b.OnEnable"},
       true},
      {R"({"$type": "Quitter", "label": "a", "when": "Awake", "whole": true})",
       {"a.Awake", "a.OnDestroy"},  // b never woke, so it has no OnDestroy
       false},
  };
  for (const Case& c : cases) {
    // This also drops the "b.OnDestroy" line left by the clean-up at the end of the previous
    // round.
    Quitter::journal.clear();
    std::string json = std::string(R"({"name": "T", "components": [)") + c.quitter +
                       R"(, {"$type": "Quitter", "label": "b"}]})";
    GameObject* made = Template::Parse(json, "q.prefab")->Instantiate();
    EXPECT_EQ(Quitter::journal, c.expected) << c.quitter;
    // When the root destroys itself while waking, Instantiate returns null and not a pointer to a
    // dead object.
    EXPECT_EQ(made != nullptr, c.root_left) << c.quitter;
    if (made) DestroyImmediate(made);
  }
}

TEST_F(TemplateTest, SceneLoadIsDeferredKeepsSurvivorsAndKillsTheRest) {
  std::map<std::string, std::string> scenes = {
      {"First", R"({"objects": [{"name": "Root", "components": [{"$type": "Heartbeat"}]}, {"name": "Keeper",
                     "survivesSceneLoad": true}]})"},
      {"Second", R"({"objects": [{"name": "Other"}]})"},
      {"Broken", "{"},
  };
  // The source hands back a scene's text, or nullopt for a name it doesn't know. The lambda refers
  // to `scenes`, which therefore has to outlive the loads below.
  world.scenes().SetSource([&](std::string_view name) -> std::optional<std::string> {
    auto it = scenes.find(std::string(name));
    if (it == scenes.end()) return std::nullopt;
    return it->second;
  });
  // LoadNow finishes before it returns, so the objects can be looked up at once; LoadScene further
  // down waits for the frame.
  world.scenes().LoadNow("First");
  // Handles and not raw pointers, because the later load destroys Root and the test then has to
  // ask whether it is alive.
  Handle<GameObject> root(GameObject::Find("Root"));
  Handle<GameObject> keeper(GameObject::Find("Keeper"));
  ASSERT_TRUE(root && keeper);
  EXPECT_EQ(root->name(), "Root") << "scene objects keep their names";

  SceneManager::LoadScene("Second");
  EXPECT_TRUE(root) << "deferred to the end of the frame";
  world.Step();
  EXPECT_FALSE(root);
  EXPECT_TRUE(keeper);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");

  // "Missing" gets no text from the source and "Broken" gets text that does not parse. Both must
  // leave the current scene standing and log a single error.
  for (const char* bad : {"Missing", "Broken"}) {
    log.clear();
    SceneManager::LoadScene(bad);
    world.Step();
    EXPECT_NE(GameObject::Find("Other"), nullptr) << "a failed load destroys nothing";
    ASSERT_EQ(log.size(), 1u) << bad;
    EXPECT_EQ(log[0].type, LogType::Error);
  }

  // A listener that throws is logged; the one after it still hears of the load, once.
  world.scenes().AddLoadedListener([](const std::string&) { throw std::runtime_error("listener failed"); });
  // Filled by the second listener, which is added after the one that throws and so is the one at
  // risk of being skipped.
  std::vector<std::string> heard;
  world.scenes().AddLoadedListener([&heard](const std::string& name) { heard.push_back(name); });
  log.clear();
  // Loading by LoadNow means the listeners have run by the time the checks below are reached.
  world.scenes().LoadNow("Second");
  EXPECT_EQ(heard, Lines{"Second"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_EQ(log[0].message, "listener failed");
}

TEST_F(TemplateTest, MessagesFromOtherThreadsReachNamedObjectsOnTheMainThread) {
  GameObject* target = GameObject::Create("SDKMgr");
  auto* gauge = target->AddComponent<Gauge>();
  // The three posts cover a message that can be delivered, an object without that handler and a
  // name that matches no object.
  std::thread sender([this] {
    world.PostMessage("SDKMgr", "Receive", "{\"Method\":\"x\"}");
    world.PostMessage("SDKMgr", "NoSuchMethod", "1");
    world.PostMessage("Nobody", "Receive", "2");
  });
  // Joining first ensures that all three messages are queued, in this order, before the frame
  // runs, and that `received` is not read while another thread is at work.
  sender.join();
  // Posting alone must not call the handler, or Receive would run on the sender's thread.
  EXPECT_TRUE(gauge->received.empty());
  world.Step();
  EXPECT_EQ(gauge->received, Lines{"{\"Method\":\"x\"}"});
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, "Message NoSuchMethod to 'SDKMgr' has no receiver");
  EXPECT_EQ(log[1].message, "Message Receive to 'Nobody': no active object of that name");
}

TEST_F(TemplateTest, ResourcesLoadByPathWithoutExtension) {
  // The files get their extensions here, while the loads below leave them out.
  WriteFile(dir / "Resources/Data/ChannelData.asset",
            R"({"$type": "Record", "ChannelID": "ph01", "Version": 3})");
  WriteFile(dir / "Resources/Data/Broken.asset", R"({"$type": "Record", "Version": "three"})");
  // The length is given because the text contains a zero byte, where a plain C string would end
  // after "hi".
  WriteFile(dir / "Resources/Text/hello.txt", std::string("hi\0there", 8));
  WriteFile(dir / "Resources/UI/Dial.prefab", kDial);
  // Lies beside the Resources folder, so a path that climbs out with ".." would find a real file.
  WriteFile(dir / "secret.txt", "outside");

  auto record = Resources::LoadAsset<Record>("Data/ChannelData");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ChannelID, "ph01");
  EXPECT_EQ(record->Version, 3);
  // Compares the pointers: the second load must return the same object and not an equal copy.
  EXPECT_EQ(Resources::LoadAsset<Record>("Data/ChannelData"), record) << "cached";

  auto text = Resources::LoadText("Text/hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->bytes(), std::string("hi\0there", 8));

  auto tmpl = Resources::LoadTemplate("UI/Dial");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->Instantiate()->name(), "Dial(Clone)");

  // A missing file and paths that lead outside the folder give null and log nothing, unlike the
  // broken file below.
  EXPECT_FALSE(Resources::LoadText("Text/missing"));
  EXPECT_FALSE(Resources::LoadText("../secret"));
  EXPECT_FALSE(Resources::LoadText("/etc/hostname"));
  EXPECT_TRUE(log.empty());
  // The file exists but has text where Version needs a number, so the load fails with one message
  // that names the type and field.
  EXPECT_FALSE(Resources::LoadAsset("Data/Broken"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].message.find("Record.Version"), std::string::npos) << log[0].message;

  // Dropping the test's own reference leaves the asset free to be unloaded; loading it again must
  // then still work.
  record.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_NE(Resources::LoadAsset<Record>("Data/ChannelData"), nullptr);
}

TEST_F(TemplateTest, ResourcesDecodeTexturesAndAudioClips) {
  // 3 by 2 pixels of 4 bytes, or 24 bytes.
  std::vector<uint8_t> rgba(3 * 2 * 4, 200);
  auto png = EncodePng(rgba, 3, 2, true);
  WriteFile(dir / "Resources/Img/icon.png", std::string(png.begin(), png.end()));
  // The signature is right but what follows is not a PNG, so the file is recognised and then fails
  // to decode.
  WriteFile(dir / "Resources/Img/bad.png", "\x89PNG\r\n\x1a\nnot really");
  // One channel of 800 samples at 8000 a second, a tenth of a second of sound.
  std::vector<float> samples(800, 0.25f);
  auto wav = EncodeWav(samples, 1, 8000);
  WriteFile(dir / "Resources/Sound/beep.wav", std::string(wav.begin(), wav.end()));

  auto icon = Resources::LoadTexture("Img/icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 3);
  EXPECT_EQ(icon->height(), 2);
  auto beep = Resources::LoadAudioClip("Sound/beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->samples(), 800);
  EXPECT_EQ(beep->frequency(), 8000);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Resources::LoadTexture("Img/bad"));
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
