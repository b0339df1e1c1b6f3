/*
 * Builds the JSON tree by recursion: Dump() writes an object's own fields, then its components,
 * then calls itself for each child. Component details come from functions kept by type name in a
 * process-wide registry, so a type has to be registered before the dump for its details to show.
 */
#include "engine/scene/scene_dump.h"

#include <map>

#include "engine/base/json_math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

std::map<std::string, SceneDump::Dumper, std::less<>>& Dumpers() {
  // A function-local static is ready even when another file's static initializer registers first.
  static std::map<std::string, SceneDump::Dumper, std::less<>> dumpers;
  return dumpers;
}

}  // namespace

void SceneDump::Register(std::string type_name, Dumper dumper) { Dumpers()[std::move(type_name)] = std::move(dumper); }

nlohmann::json SceneDump::Dump(const GameObject& object) {
  const Transform& t = *object.transform();
  nlohmann::json out = {{"name", object.name()},
                        {"active", object.activeSelf()},
                        {"localPosition", t.localPosition()},
                        {"position", t.position()},
                        {"eulerAngles", t.eulerAngles()},
                        {"localScale", t.localScale()}};
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.components()) {
    // The transform's values are already in the object's own fields.
    if (c.get() == &t) continue;
    nlohmann::json entry = {{"$type", std::string(c->type_name())}};
    auto it = Dumpers().find(c->type_name());
    // A type without a dumper still appears, with only its "$type".
    if (it != Dumpers().end()) entry["dump"] = it->second(*c);
    components.push_back(std::move(entry));
  }
  out["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (size_t i = 0; i < object.child_count(); ++i) children.push_back(Dump(*object.child_object(i)));
  out["children"] = std::move(children);
  return out;
}

}  // namespace engine
