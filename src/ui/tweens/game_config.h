// GameConfig: the scene component that loads the animation configs by key and keeps them. The
// demo's first scene carries it; no code creates it.
//
// A lookup returns the cached object for the key as the asked type (null when the cached object is
// of another kind); otherwise it loads the asset at the kind's path through the content's typed
// data-asset load, caches what loads under the bare key, and returns it. The three kinds share the
// one cache. ClearTweenCache empties it (the content's ReleaseCachedAssets calls it).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene/component.h"

namespace tabla {

class TAnimData;
class TGroupAnimData;

class GameConfig final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("GameConfig")

  static constexpr const char* kTweenFolder = "Assets/Arts/Config/Runtime/DOTweenAnimation/";
  static constexpr const char* kGroupFolder = "Assets/Arts/Config/Runtime/DOTweenAnimation/GroupAnimation/";
  static constexpr const char* kShakeFolder = "Assets/Arts/Config/RunTime/ShakeConfig/";

  // The live component, or null.
  static GameConfig* Instance();

  // The content's typed data-asset load of a project path (installed with the UI layer's links).
  static inline std::function<engine::Object*(const std::string& path)> loader;

  TAnimData* GetTweenConfig(const std::string& key);
  TGroupAnimData* GetGroupConfig(const std::string& key);
  // The shake config's object; its player casts it to its own type.
  engine::Object* GetShakeConfig(const std::string& key);
  void ClearTweenCache();

  std::map<std::string, engine::Handle<engine::Object>> tweenAnimsCache;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Object* Lookup(const std::string& key, const char* folder);
};

}  // namespace tabla
