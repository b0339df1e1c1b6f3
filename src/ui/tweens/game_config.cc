/*
 * Resolves config keys to loaded assets through one cache and publishes the component that holds
 * it. Awake sets what Instance returns, so callers that go through Instance must cope with null
 * before that. The typed getters share Lookup and differ in folder and cast.
 */
#include "ui/tweens/game_config.h"

#include "ui/tweens/anim_data.h"

namespace tabla {
namespace {
engine::Handle<GameConfig>& Current() {
  static engine::Handle<GameConfig> current;
  return current;
}
}  // namespace

GameConfig* GameConfig::Instance() {
  return Current().get();
}

void GameConfig::Awake() {
  Current() = this;
}

void GameConfig::OnDestroy() {
  // If another component has since taken over in Awake, destroying this one must not clear the
  // newer one.
  if (Current().get() == this) Current() = nullptr;
}

engine::Object* GameConfig::Lookup(const std::string& key, const char* folder) {
  if (auto it = tweenAnimsCache.find(key); it != tweenAnimsCache.end()) {
    if (engine::Object* cached = it->second.get()) return cached;
    tweenAnimsCache.erase(it);  // released meanwhile: load again
  }
  engine::Object* loaded = loader ? loader(std::string(folder) + key + ".asset") : nullptr;
  // A failed load is not cached, so the next call for the key tries again.
  if (loaded) tweenAnimsCache[key] = engine::Handle<engine::Object>(loaded);
  return loaded;
}

TAnimData* GameConfig::GetTweenConfig(const std::string& key) {
  return dynamic_cast<TAnimData*>(Lookup(key, kTweenFolder));
}

TGroupAnimData* GameConfig::GetGroupConfig(const std::string& key) {
  return dynamic_cast<TGroupAnimData*>(Lookup(key, kGroupFolder));
}

engine::Object* GameConfig::GetShakeConfig(const std::string& key) {
  return Lookup(key, kShakeFolder);
}

void GameConfig::ClearTweenCache() {
  tweenAnimsCache.clear();
}

}  // namespace tabla
