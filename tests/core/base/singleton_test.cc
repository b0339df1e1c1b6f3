#include "core/base/singleton.h"

#include <gtest/gtest.h>

#include "core/base/coroutine_manager.h"
#include "core/base/singleton_component.h"
#include "engine/base/log.h"

namespace tabla {
namespace {

class Service : public SingletonComponent<Service> {
 public:
  ENGINE_OBJECT_TYPE("Service")
  static inline int initialized = 0;

 protected:
  void Initialize() override { ++initialized; }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrSink(false);
    Service::initialized = 0;
  }
  void TearDown() override { engine::Log::Reset(); }
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
};

TEST_F(SingletonTest, InstanceMakesOnePersistentObjectAndInitializesOnce) {
  Service* a = Service::Instance();
  EXPECT_EQ(Service::Instance(), a);
  EXPECT_EQ(Service::initialized, 1);
  EXPECT_EQ(a->gameObject()->name(), "Service");
  EXPECT_TRUE(a->gameObject()->survives_scene_load());
  EXPECT_EQ(world.object_count(), 1u);
}

TEST_F(SingletonTest, ADuplicateDestroysItsOwnObject) {
  Service* first = Service::Instance();
  engine::GameObject* other = engine::GameObject::Create("Other");
  other->AddComponent<Service>();
  engine::Handle<engine::GameObject> other_handle(other);
  world.Step();
  EXPECT_FALSE(other_handle);
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(Service::initialized, 1);
}

TEST_F(SingletonTest, AfterDestroyTheNextInstanceIsNew) {
  engine::Handle<Service> first(Service::Instance());
  engine::Destroy(first->gameObject());
  world.Step();
  EXPECT_FALSE(first);
  EXPECT_FALSE(Service::IsValid());
  EXPECT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::initialized, 2);
}

TEST_F(SingletonTest, AnExistingActiveComponentIsAdopted) {
  auto* placed = engine::GameObject::Create("Placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(world.object_count(), 1u);
}

TEST_F(SingletonTest, StopAllCoroutineStopsOnlyTheHostsRoutines) {
  int host_ticks = 0, other_ticks = 0;
  auto tick = [](int* counter) -> engine::Routine {
    for (;;) {
      co_await engine::NextFrame();
      ++*counter;
    }
  };
  CoroutineManager::AddCoroutine(tick(&host_ticks));
  CoroutineManager::AddCoroutine(tick(&host_ticks));
  engine::GameObject::Create("x")->AddComponent<Service>()->StartCoroutine(tick(&other_ticks));
  world.Step();
  CoroutineManager::StopAllCoroutine();
  world.Step();
  EXPECT_EQ(host_ticks, 2);
  EXPECT_EQ(other_ticks, 2);
}

struct Plain {
  int value = 7;
};

TEST(PlainSingletonTest, DestroyClearsOnlyTheRegistration) {
  auto held = Singleton<Plain>::Shared();
  held->value = 9;
  Singleton<Plain>::Destroy();
  EXPECT_FALSE(Singleton<Plain>::IsValid());
  EXPECT_EQ(held->value, 9);
  EXPECT_EQ(Singleton<Plain>::Instance()->value, 7);
}

}  // namespace
}  // namespace tabla
