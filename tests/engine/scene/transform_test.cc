/*
 * Checks that local and world placement agree along a parent chain, after reparenting and for
 * objects made from templates. The tests create objects while the fixture's world is alive and
 * compare vectors through one labelled helper. The expected vectors are worked out by hand, so a
 * changed rotation direction or order of composition shows up as a wrong axis or sign.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "support/math_expect.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
  SCOPED_TRACE(what);
  tabla::testing::ExpectNear(got, want, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrSink(false); }
  void TearDown() override { Log::Reset(); }
  // Built with the fixture before SetUp and destroyed after TearDown, so it outlives each test
  // body.
  World world{WorldOptions{.virtual_clock = true}};
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
  auto* parent = GameObject::Create("parent")->transform();
  parent->set_localPosition({1, 2, 3});
  parent->set_localRotation(Quaternion::Euler(0, 90, 0));  // +x turns to -z
  parent->set_localScale({2, 2, 2});
  auto* child = GameObject::Create("child")->transform();
  child->SetParent(parent, false);
  child->set_localPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to (0,0,-2), and adding
  // (1,2,3) gives (1,2,1).
  ExpectNear(child->position(), {1, 2, 1}, "position");
  ExpectNear(child->forward(), {1, 0, 0}, "forward");
  ExpectNear(child->lossyScale(), {2, 2, 2}, "scale");
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0}, "inverse");

  // The setter has to undo the parent's translation, rotation and scale to find the local position
  // that lands on this world point.
  child->set_position({5, 5, 5});
  ExpectNear(child->position(), {5, 5, 5}, "set world position");
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  auto* parent = GameObject::Create("parent")->transform();
  parent->set_localPosition({10, 0, 0});
  parent->set_localRotation(Quaternion::Euler(0, 0, 90));
  auto* a = GameObject::Create("a")->transform();
  a->set_localPosition({1, 1, 0});
  auto* b = GameObject::Create("b")->transform();
  b->set_localPosition({1, 1, 0});
  a->SetParent(parent, true);
  b->SetParent(parent, false);
  ExpectNear(a->position(), {1, 1, 0}, "stays");
  ExpectNear(a->eulerAngles(), {0, 0, 0}, "rotation stays");
  ExpectNear(b->localPosition(), {1, 1, 0}, "local kept");
  // The 90 degree turn about z takes (1,1,0) to (-1,1,0), and the parent's x of 10 makes it
  // (9,1,0).
  ExpectNear(b->position(), {9, 1, 0}, "moved with parent");
}

TEST_F(TransformTest, TemplatesPlaceObjects) {
  auto* go =
      Template::Parse(R"({"name": "T", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 1, 1]})",
                      "t.prefab")
          ->Instantiate();
  ExpectNear(go->transform()->localPosition(), {1, 2, 3}, "position");
  ExpectNear(go->transform()->localEulerAngles(), {0, 0, 90}, "rotation");
  ExpectNear(go->transform()->localScale(), {2, 1, 1}, "scale");
  EXPECT_THROW(Template::Parse(R"({"name": "T", "position": [1, "x"]})", "t.prefab")->Instantiate(),
               TemplateError);
}

}  // namespace
}  // namespace engine
