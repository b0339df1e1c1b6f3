/*
 * Converts throw settings and results between JSON text and structs, and passes commands on to the
 * dice and the rail, which are found by object name and reached with SendMessage. DoRestartGame
 * joins the two halves: it parses one InfoListItem and sends each cube its own item, turned back
 * into JSON. ResultInfo's SaveToString and Load use the same key names and must change together.
 * Malformed text makes the parsers return false and leaves the target as it was.
 */
#include "scenes/colorgame/color_game_extras.h"

#include <nlohmann/json.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

using json = nlohmann::json;

json RotationJson(const ItemRotation& r) { return {{"x", r.x}, {"y", r.y}, {"z", r.z}, {"w", r.w}}; }
json ItemJson(const InfoItem& i) { return {{"AddForce", i.AddForce}, {"Rotation", RotationJson(i.Rotation)}}; }

InfoItem ItemFrom(const json& j) {
  InfoItem item;
  // A missing key takes the default, but a key of the wrong type throws a json exception, which
  // Load and ParseInfoListItem turn into false.
  item.AddForce = j.value("AddForce", 0);
  // The check is needed because operator[] on a const json must not be given a key that is absent.
  // In a partial rotation the default w of 1 with zero x, y and z is the identity.
  if (j.contains("Rotation")) {
    const json& r = j["Rotation"];
    item.Rotation = {r.value("x", 0.0f), r.value("y", 0.0f), r.value("z", 0.0f), r.value("w", 1.0f)};
  }
  return item;
}

InfoListItem ListItemFrom(const json& j) {
  InfoListItem out;
  if (j.contains("InfoItems"))
    for (const json& e : j["InfoItems"]) out.InfoItems.push_back(ItemFrom(e));
  return out;
}

}  // namespace

void ColorCamera::Start() { transform()->set_position(originPos); }

void ColorGameInterface::FindObjects() {
  const char* names[] = {"cube", "cube1", "cube2"};
  // Only empty handles are looked up, so found objects are cached and one that appears later is
  // picked up on a later call.
  for (int i = 0; i < 3; ++i)
    if (!cubes_[i]) cubes_[i] = engine::Handle<engine::GameObject>(engine::GameObject::Find(names[i]));
  if (!rail_) rail_ = engine::Handle<engine::GameObject>(engine::GameObject::Find("boxlb"));
}

void ColorGameInterface::DoRestartGame(const std::string& result) {
  FindObjects();
  InfoListItem item;
  // Text that does not parse stops the whole restart: neither the cubes nor the rail get a
  // message.
  if (!ParseInfoListItem(result, &item)) return;
  // Item i goes to cube i. With two items the third cube gets no message, and items past the third
  // are ignored.
  for (int i = 0; i < 3; ++i)
    if (cubes_[i] && i < static_cast<int>(item.InfoItems.size()))
      cubes_[i]->SendMessage("ResetCubeInfo", ToJson(item.InfoItems[i]));
  if (rail_) rail_->SendMessage("ResetPostion", "");
}

void ColorGameInterface::DelayStart() {
  FindObjects();
  if (rail_) rail_->SendMessage("OnStart", "");
  for (auto& c : cubes_)
    if (c) c->SendMessage("DoStart", "");
}

bool ColorGameInterface::IsCubeMoveEnd() {
  FindObjects();
  for (auto& c : cubes_) {
    auto* rb = c ? c->GetComponent<engine::Rigidbody>() : nullptr;
    // A cube that is missing or has no rigidbody counts as at rest, so with no cubes in the scene
    // the result is true.
    if (rb && rb->velocity().magnitude() > 0) return false;
  }
  return true;
}

void floor::OnCollisionEnter(const engine::Collision& collision) {
  if (!test_mode_ || IsCollision || !collision.gameObject) return;
  const std::string& name = collision.gameObject->name();
  if (name != "cube" && name != "cube1" && name != "cube2") return;
  // The client is told which cube landed, by name; the cube itself gets the same message with an
  // empty text. Without a "Client" object the cube is still told.
  if (engine::GameObject* client = engine::GameObject::Find("Client")) client->SendMessage("OnCollisionFloor", name);
  collision.gameObject->SendMessage("OnCollisionFloor", "");
}

std::string ResultInfo::SaveToString() const {
  // Starting from json::array() makes an empty list dump as [] and not as null, which Load could
  // not iterate as a list of results.
  json list = json::array();
  for (const auto& d : ResultData) {
    json info = json::array();
    for (const auto& l : d.InfoList) {
      json items = json::array();
      for (const auto& i : l.InfoItems) items.push_back(ItemJson(i));
      info.push_back({{"InfoItems", items}});
    }
    list.push_back({{"Color1", d.Color1}, {"Color2", d.Color2}, {"Color3", d.Color3}, {"InfoList", info}});
  }
  return json{{"ResultData", list}}.dump();
}

bool ResultInfo::Load(const std::string& savedData) {
  // With the third argument false, a syntax error yields a discarded value instead of an
  // exception.
  json j = json::parse(savedData, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  try {
    // The type needs its namespace here because the member ResultData hides it. Results gather in
    // this local list and replace the member only after every entry was read, so a failure halfway
    // keeps the old data.
    std::vector<tabla::ResultData> out;
    for (const json& d : j.value("ResultData", json::array())) {
      tabla::ResultData r;
      r.Color1 = d.value("Color1", "");
      r.Color2 = d.value("Color2", "");
      r.Color3 = d.value("Color3", "");
      for (const json& l : d.value("InfoList", json::array())) r.InfoList.push_back(ListItemFrom(l));
      out.push_back(std::move(r));
    }
    ResultData = std::move(out);
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

std::string ToJson(const InfoItem& item) { return ItemJson(item).dump(); }

bool ParseInfoListItem(const std::string& text, InfoListItem* out) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // ListItemFrom finishes before the assignment, so when it throws `*out` still has its earlier
  // value.
  try {
    *out = ListItemFrom(j);
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

}  // namespace tabla
