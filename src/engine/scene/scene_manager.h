// Scenes: a scene is a template file holding root objects: {"objects": [node, ...]}.
// Loading one (single mode) destroys every root object not marked to survive scene loads, then builds
// the scene's objects. LoadScene is deferred to the end of the frame; a missing or broken scene is
// reported before anything is destroyed.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneManager {
 public:
  // Gives the JSON text of a scene by name, or nothing when there is no such scene.
  using SceneSource = std::function<std::optional<std::string>(std::string_view name)>;
  using LoadedListener = std::function<void(const std::string& name)>;

  void SetSource(SceneSource source) { source_ = std::move(source); }
  // Throws SceneError (nothing destroyed) when the scene is missing or broken.
  void LoadNow(std::string_view name);
  void Request(std::string name) { pending_ = std::move(name); }
  const std::string& active_scene() const { return active_; }
  bool has_pending() const { return pending_.has_value(); }

  int AddLoadedListener(LoadedListener listener);
  void RemoveLoadedListener(int id);

  // Called by the world at the end of each frame.
  void ApplyPending(World& world);

  // Engine-style access to the current world's scenes.
  static void LoadScene(std::string name);
  static std::string GetActiveSceneName();

 private:
  SceneSource source_;
  std::string active_;
  std::optional<std::string> pending_;
  struct Listener {
    int id;
    LoadedListener fn;
  };
  std::vector<Listener> listeners_;
  int next_listener_ = 1;
};

}  // namespace engine
