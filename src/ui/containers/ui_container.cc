/*
 * Turns the item tree stored on a UIContainer into Lua table entries, so scripts reach template
 * objects by name or index. RegisterContainerTypes installs the reader that builds the tree from
 * JSON through ReadEntry; FillProperty later finds the container and has Fill walk the tree,
 * opening a sub-table for each nested group. TryGetGameObjectByName searches the same tree
 * directly.
 */
#include "ui/containers/ui_container.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace tabla {

using Mold = ContainerItemBase::Mold;

std::vector<std::shared_ptr<ContainerItemBase>> ContainerItem::Client() const {
  return {client.begin(), client.end()};
}

// An entry that is not a ContainerItem2 becomes null instead of being dropped, so later entries
// keep their positions.
void ContainerItem::SetClient(std::vector<std::shared_ptr<ContainerItemBase>> entries) {
  client.clear();
  for (auto& e : entries) client.push_back(std::dynamic_pointer_cast<ContainerItem2>(e));
}

namespace {
// ASCII letters compare without case: "btn" finds "closeBtn".
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  // Taking unsigned char matters, since std::tolower is undefined for negative char values.
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// True for an empty string too, as all_of holds on an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

// The mold argument is that of the enclosing group and decides the key: an Array uses the position
// plus one, otherwise the entry's name is used and blank names are skipped. A null entry leaves a
// gap, so A, null, C fills keys 1 and 3. It is a template because the top level holds
// ContainerItem while Client returns base pointers.
template <class Entry>
void UIContainer::Fill(const std::vector<std::shared_ptr<Entry>>& entries, Mold mold,
                       const engine::lua::Table& table) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const ContainerItemBase* entry = entries[i].get();
    if (!entry) continue;
    if (entry->mold == Mold::GameObject) {
      if (mold == Mold::Array)
        table.Set(static_cast<int>(i + 1), entry->type.get());
      else if (!Blank(entry->name))
        table.Set(entry->name, entry->type.get());
      continue;
    }
    // A nested group is keyed by its name even inside an Array.
    Fill(entry->Client(), entry->mold, table.CreateSubTable(entry->name));
  }
}

void UIContainer::FillProperty(const engine::lua::Table& luaTable) {
  if (auto* go = dynamic_cast<engine::GameObject*>(luaTable.GetObject("gameObject")))
    FillProperty(go, luaTable);
}

void UIContainer::FillProperty(engine::GameObject* gameObject, const engine::lua::Table& luaTable) {
  UIContainer* container = gameObject ? gameObject->GetComponent<UIContainer>() : nullptr;
  if (container) Fill(container->items, Mold::Table, luaTable);
}

// Returns the first match in list order, checking each item before its children and those before
// the next item. Only one level of children is searched.
engine::GameObject* UIContainer::TryGetGameObjectByName(const std::string& name) const {
  auto matches = [&name](const ContainerItemBase* e) {
    return e && e->mold == Mold::GameObject && ContainsIgnoringCase(e->name, name);
  };
  for (const auto& item : items) {
    if (!item) continue;
    if (matches(item.get())) return item->gameObject.get();
    if (item->mold == Mold::GameObject) continue;
    for (const auto& child : item->client)
      if (matches(child.get())) return child->gameObject.get();
  }
  return nullptr;
}

namespace {

// Entries are read with the template's context, so their references resolve inside it.
template <class Entry>
std::shared_ptr<Entry> ReadEntry(const nlohmann::json& j, const engine::FieldContext& ctx, int depth) {
  // The top level has depth 0, so depth 32 is still read and 33 throws, which bounds the recursion
  // on nested input.
  if (depth > 32) throw engine::TypeError("container entries nested too deeply");
  auto entry = std::make_shared<Entry>(static_cast<Mold>(j.value("mold", 0)));
  entry->name = j.value("name", std::string());
  if (auto it = j.find("type"); it != j.end()) entry->type = engine::ResolveObjectReference(*it, ctx);
  if (auto it = j.find("gameObject"); it != j.end()) entry->gameObject = engine::ResolveReference(*it, ctx);
  entry->_isShowName = j.value("_isShowName", true);
  entry->_isShowGameObject = j.value("_isShowGameObject", false);
  if (auto it = j.find("client"); it != j.end()) {
    std::vector<std::shared_ptr<ContainerItemBase>> children;
    for (const auto& c : *it)
      children.push_back(c.is_null() ? nullptr : ReadEntry<ContainerItem2>(c, ctx, depth + 1));
    entry->SetClient(std::move(children));
  }
  return entry;
}

}  // namespace

void RegisterContainerTypes() {
  engine::TypeRegistry::AddComponent<UIContainer>().Setter(
      "items", [](UIContainer& c, const nlohmann::json& v, const engine::FieldContext& ctx) {
        // Clearing first makes a repeated set replace the items; JSON nulls stay as null entries
        // to keep array positions.
        c.items.clear();
        for (const auto& j : v)
          c.items.push_back(j.is_null() ? nullptr : ReadEntry<ContainerItem>(j, ctx, 0));
      });
}

}  // namespace tabla
