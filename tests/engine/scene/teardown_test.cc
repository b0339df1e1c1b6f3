/*
 * Destroys awake and sleeping objects and checks which notices their components hear. OnDestroy
 * goes only to components that have woken, OnTeardown to both kinds, and on one object the
 * teardown round begins after the last OnDestroy, while siblings are still attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Records its notices; on teardown it reads its sibling, which must still be there.
class Noticer final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Noticer")
  explicit Noticer(std::vector<std::string>* out) : out_(out) {}

 protected:
  void OnDestroy() override { out_->push_back(gameObject()->name() + " destroy"); }
  void OnTeardown() override {
    // The lookup counts the component itself, so 2 means that the sibling is still there.
    const bool sibling = gameObject()->GetComponents<Noticer>().size() == 2;
    out_->push_back(gameObject()->name() + " teardown" + (sibling ? " with sibling" : ""));
  }

 private:
  std::vector<std::string>* out_;
};

TEST(TeardownTest, EveryDestroyedComponentHearsItAwokenOrNot) {
  std::vector<std::string> heard;
  World world(WorldOptions{.virtual_clock = true});
  GameObject* awake = GameObject::Create("Awake");
  awake->AddComponent<Noticer>(&heard);
  awake->AddComponent<Noticer>(&heard);
  GameObject* asleep = GameObject::Create("Asleep");
  asleep->SetActive(false);  // never active: its components never wake
  asleep->AddComponent<Noticer>(&heard);
  // Takes effect before the call returns, so no step is needed.
  DestroyImmediate(awake);
  DestroyImmediate(asleep);
  EXPECT_EQ(heard, (std::vector<std::string>{"Awake destroy", "Awake destroy", "Awake teardown with sibling",
                                             "Awake teardown with sibling", "Asleep teardown"}));
  heard.clear();
  GameObject* alone = GameObject::Create("Alone");
  auto* part = alone->AddComponent<Noticer>(&heard);
  // Destroying a single component sends the same two notices, but only once the step carries it
  // out.
  Destroy(part);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"Alone destroy", "Alone teardown"}));
}

}  // namespace
}  // namespace engine
