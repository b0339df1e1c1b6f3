/*
 * Swaps the running world's objects for those of a named scene. A request just stores the name;
 * ApplyPending later takes it and runs LoadNow, which fetches and checks the text, clears the old
 * roots, builds the new ones and then tells the listeners. The checks on the scene as a whole come
 * before the first destroy, while a bad object met during building is logged and skipped.
 */
#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/base/exception_text.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace engine {

void SceneManager::LoadNow(std::string_view name) {
  if (!source_) throw SceneError(fmt::format("Scene '{}' cannot be loaded: no scene source is set", name));
  std::optional<std::string> text = source_(name);
  if (!text)
    throw SceneError(fmt::format("Scene '{}' couldn't be loaded: it is not among the app's scenes", name));
  auto scene = nlohmann::json::parse(*text, nullptr, false);
  if (scene.is_discarded()) throw SceneError(fmt::format("Scene '{}': not valid JSON", name));
  // A bare array is accepted as the object list too, so [node] and {"objects": [node]} load alike.
  const nlohmann::json* objects = &scene;
  if (scene.is_object()) {
    auto it = scene.find("objects");
    if (it == scene.end()) throw SceneError(fmt::format("Scene '{}': no \"objects\" list", name));
    objects = &*it;
  }
  if (!objects->is_array()) throw SceneError(fmt::format("Scene '{}': \"objects\" must be an array", name));

  World& world = World::Require();
  std::vector<GameObject*> doomed;
  for (GameObject* root : world.roots())
    if (!root->survives_scene_load()) doomed.push_back(root);
  // Handles let the loop below skip a root that went away while another one was being destroyed.
  std::vector<Handle<GameObject>> handles(doomed.begin(), doomed.end());
  for (auto it = handles.rbegin(); it != handles.rend(); ++it)
    if (*it) world.DestroyImmediate(it->get());

  // Set before building, so Awake code that asks for the active scene gets the new name.
  active_ = std::string(name);
  std::string origin = fmt::format("scene {}", name);
  for (const auto& node : *objects) {
    try {
      BuildObjectTree(node, nullptr, origin);
    } catch (...) {
      Log::Error(ExceptionText(CaughtException()));
    }
  }
  // Each listener on its own: one that throws is logged and the others still hear of the load.
  auto listeners = listeners_;
  // The loop runs over a copy, so a listener may add or remove listeners here; the change counts
  // from the next load.
  for (auto& l : listeners) {
    try {
      l.fn(active_);
    } catch (...) {
      Log::Exception(ExceptionText(CaughtException()), fmt::format("a listener of the load of scene {}", name));
    }
  }
}

int SceneManager::AddLoadedListener(LoadedListener listener) {
  int id = next_listener_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SceneManager::ApplyPending(World&) {
  if (!pending_) return;
  // Taken out and cleared before the load, so a request made by a callback during it is kept for
  // the next call.
  std::string name = std::move(*pending_);
  pending_.reset();
  try {
    LoadNow(name);
  } catch (const SceneError& e) {
    Log::Error(e.what());
  }
}

void SceneManager::LoadScene(std::string name) {
  World::Require().scenes().Request(std::move(name));
}

std::string SceneManager::GetActiveSceneName() {
  return World::Require().scenes().active_scene();
}

}  // namespace engine
