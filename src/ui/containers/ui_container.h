// UIContainer: the references a screen template carries for its script, copied into a Lua table in
// one call. Entries are single references (mold GameObject), nested tables (Table) or nested arrays
// (Array) of entries.
//
// Filling a table from a list of entries of a given mold (the top level is a Table), for the entry
// at 1-based position k: a single reference goes to table[k] in an Array, else to table[name] when
// its name is not blank (blank names in a table are skipped); a Table or Array entry gets a new
// sub-table under its name (inside an Array too), filled from its own entries with its own mold.
// Empty slots are skipped.
//
// Template form: {"$type": "UIContainer", "items": [{"name": "title", "mold": 0,
//   "type": {"$ref": "Title", "component": "UILabel"}, "gameObject": {"$ref": "Title"}},
//   {"name": "buttons", "mold": 1, "client": [{"name": "ok", "type": {"$ref": "Ok"}}, ...]}]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/lua/table.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace tabla {

class ContainerItemBase {
 public:
  enum class Mold { GameObject = 0, Table = 1, Array = 2 };

  explicit ContainerItemBase(Mold mold) : mold(mold) {}
  virtual ~ContainerItemBase() = default;

  std::string name;
  engine::Handle<engine::Object> type;
  engine::Handle<engine::GameObject> gameObject;
  Mold mold;
  bool _isShowName = true;
  bool _isShowGameObject = false;

  // The child entries of a Table or Array entry (null for an empty slot).
  virtual std::vector<std::shared_ptr<ContainerItemBase>> Client() const = 0;
  virtual void SetClient(std::vector<std::shared_ptr<ContainerItemBase>> entries) = 0;
};

// An entry of the second and deeper levels: keeps its children as given.
class ContainerItem2 final : public ContainerItemBase {
 public:
  explicit ContainerItem2(Mold mold = Mold::GameObject) : ContainerItemBase(mold) {}
  std::vector<std::shared_ptr<ContainerItemBase>> client;
  std::vector<std::shared_ptr<ContainerItemBase>> Client() const override { return client; }
  void SetClient(std::vector<std::shared_ptr<ContainerItemBase>> entries) override {
    client = std::move(entries);
  }
};

// An entry of the top level: its children are second-level entries; others given become empty slots.
class ContainerItem final : public ContainerItemBase {
 public:
  explicit ContainerItem(Mold mold = Mold::GameObject) : ContainerItemBase(mold) {}
  std::vector<std::shared_ptr<ContainerItem2>> client;
  std::vector<std::shared_ptr<ContainerItemBase>> Client() const override;
  void SetClient(std::vector<std::shared_ptr<ContainerItemBase>> entries) override;
};

class UIContainer final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("UIContainer")

  std::vector<std::shared_ptr<ContainerItem>> items;

  // Fills `luaTable` from the container of the scene object under its key "gameObject"; nothing when
  // that is no scene object.
  static void FillProperty(const engine::lua::Table& luaTable);
  // Fills `luaTable` from the container of `gameObject`; nothing when it has none.
  static void FillProperty(engine::GameObject* gameObject, const engine::lua::Table& luaTable);

  // The scene object of the first entry whose name contains `name` (ASCII case aside, so "btn"
  // finds "closeBtn"): top-level single entries and the
  // single entries directly inside top-level tables and arrays, in order; null when none.
  engine::GameObject* TryGetGameObjectByName(const std::string& name) const;

 private:
  template <class Entry>
  static void Fill(const std::vector<std::shared_ptr<Entry>>& entries, ContainerItemBase::Mold mold,
                   const engine::lua::Table& table);
};

// The scripts' forwarders to UIContainer.FillProperty.
class UIInterface {
 public:
  static void UIContainer_FillProperty(const engine::lua::Table& luaTable) {
    UIContainer::FillProperty(luaTable);
  }
  static void UIContainer_FillProperty(engine::GameObject* gameObject, const engine::lua::Table& luaTable) {
    UIContainer::FillProperty(gameObject, luaTable);
  }
};

void RegisterContainerTypes();

}  // namespace tabla
