#include "engine/player/ui_commands.h"

#include <sstream>

#include "engine/player/command_table.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/dump/ui_dump.h"
#include "engine/ui/input/clipboard.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/scene/key_codes.h"

namespace engine {
namespace {

using json = nlohmann::json;

json Fail(const std::string& error) {
  return {{"ok", false}, {"error", error}};
}

bool ReadPoint(std::istringstream& in, Vector2& p) {
  return static_cast<bool>(in >> p.x >> p.y);
}

json Click(const std::string& path) {
  GameObject* go = ui::FindByPath(path);
  Vector2 centre;
  std::string why = ui::UICamera::QueueClick(go, &centre);
  if (!why.empty()) return Fail(why);
  return {{"ok", true}, {"hit", ui::ObjectPath(go)}, {"screen", {ui::FloatValue(centre.x), ui::FloatValue(centre.y)}}};
}

json Ui(const std::string& args) {
  std::istringstream in(args);
  std::string sub;
  in >> sub;
  if (sub == "dump") {
    ui::DumpOptions options;
    std::string word;
    while (in >> word) {
      if (word == "geometry") options.geometry = true;
      else options.path = word;
    }
    return ui::DumpUI(options);
  }
  if (sub == "click") {
    std::string path;
    std::getline(in >> std::ws, path);
    if (path.empty()) return Fail("usage: ui click PATH");
    return Click(path);
  }
  if (sub == "press" || sub == "move" || sub == "release") {
    Vector2 p;
    if (!ReadPoint(in, p)) return Fail("usage: ui " + sub + " X Y");
    if (sub == "press") ui::UICamera::QueuePress(p);
    else if (sub == "move") ui::UICamera::QueueMove(p);
    else ui::UICamera::QueueRelease(p);
    return {{"ok", true}};
  }
  if (sub == "scroll") {
    Vector2 p;
    float d = 0;
    if (!ReadPoint(in, p) || !(in >> d)) return Fail("usage: ui scroll X Y D");
    ui::UICamera::QueueScroll(p, d);
    return {{"ok", true}};
  }
  if (sub == "key") {
    std::string name;
    in >> name;
    int code = KeyCodeNumber(name);
    if (code == 0) return Fail("usage: ui key NAME (return, backspace, escape, a..z, 0..9, f1..f15)");
    ui::UICamera::QueueKey(code);
    return {{"ok", true}};
  }
  if (sub == "text") {
    std::string text;
    std::getline(in >> std::ws, text);
    ui::UICamera::QueueText(text);
    return {{"ok", true}};
  }
  if (sub == "screen") {
    int w = 0, h = 0;
    if (!(in >> w >> h) || w < 1 || h < 1) return Fail("usage: ui screen W H");
    Screen::SetResolution(w, h);
    return {{"ok", true}, {"screen", {Screen::width(), Screen::height()}}};
  }
  return Fail("usage: ui dump|click|press|move|release|scroll|key|text|screen ...");
}

}  // namespace

void AddUiCommands() {
  PlayerCommands::Add("ui", [](AppPlayer&, const std::string& args) { PlayerCommands::Answer(Ui(args)); });
  PlayerCommands::Add("clipboard", [](AppPlayer&, const std::string&) {
    PlayerCommands::Answer({{"clipboard", ui::Clipboard::text()}});
  });
}

}  // namespace engine
