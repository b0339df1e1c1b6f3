/*
 * Teaches the type registry to fill a GroupInfo from its JSON data; the group list needs its own
 * setter because its entries are objects that must be checked.
 */
#include "content/group_info.h"

#include "engine/scene/type_registry.h"

namespace tabla {

void RegisterGroupInfoType() {
  engine::TypeRegistry::AddAsset<GroupInfo>()
      .Setter("allGroup",
              [](GroupInfo& info, const nlohmann::json& value, const engine::FieldContext&) {
                if (!value.is_array()) throw engine::TypeError("allGroup: expected a list");
                // The new list replaces the old one rather than adding to it.
                info.allGroup.clear();
                for (const auto& g : value) {
                  if (!g.is_object() || !g.contains("GroupName") || !g["GroupName"].is_string())
                    throw engine::TypeError("allGroup: each entry needs a \"GroupName\" text");
                  // IsAutoDownload may be left out: {"GroupName": "core"} gives core with false.
                  info.allGroup.emplace_back(g["GroupName"].get<std::string>(),
                                             g.value("IsAutoDownload", false));
                }
              })
      .Field("preloadGroup", &GroupInfo::preloadGroup)
      .Field("preloadAsset", &GroupInfo::preloadAsset)
      .Field("isCompletePkg", &GroupInfo::isCompletePkg);
}

}  // namespace tabla
