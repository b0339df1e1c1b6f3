// UISprite: a sprite of an atlas, by name. Its material, texture and shader are the atlas's.
//
// Language-dependent sprites: with isMulitLanguage, ResetMuliteLanguage builds mulitLanguageList from
// the common language list (commonSupLang = those codes in lower case; entry i = base + "_" + code
// when the atlas has a sprite of that name, else empty; base = the sprite name without its last three
// characters). InitLanguageList picks the entry of the selected language (the preference
// "SelectLanguage", default "en") when it is not empty, and sizes the sprite to its pixels when
// mIsMulitLanguageSnap is set. The selected language and the common list come through LanguageHooks,
// which the host's UI layer installs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/core/ui_atlas.h"
#include "engine/ui/core/ui_basic_sprite.h"

namespace engine::ui {

class UISprite : public UIBasicSprite {
 public:
  ENGINE_OBJECT_TYPE("UISprite")

  std::shared_ptr<UIAtlas> atlas() const { return atlas_; }
  void set_atlas(std::shared_ptr<UIAtlas> atlas);
  const std::string& spriteName() const { return sprite_name_; }
  void set_spriteName(const std::string& name);
  const UISpriteData* GetAtlasSprite() const;
  bool isValid() const { return GetAtlasSprite() != nullptr; }
  // Sizes the widget to the sprite's pixels (times the pixel size).
  void MakePixelPerfect();

  std::shared_ptr<Material> material() const override;
  BatchKey batchKey() const override;
  float pixelSize() const override;
  Vector4 border() const override;

  // Language-dependent sprite names.
  bool isMulitLanguage() const { return is_mulit_language_; }
  void set_isMulitLanguage(bool value) { is_mulit_language_ = value; }
  std::vector<std::string> mulitLanguageList;
  std::vector<std::string> commonSupLang;
  bool mIsMulitLanguageSnap = false;
  void InitLanguageList();
  void ResetMuliteLanguage();

  struct LanguageHooks {
    std::function<std::string()> selectedLanguage;            // default "en"
    std::function<std::vector<std::string>()> commonLanguages;  // default none
  };
  static void SetLanguageHooks(LanguageHooks hooks);

 protected:
  Rect outerUV() const override;
  Rect innerUV() const override;
  Vector2 innerPixels() const override;

 private:
  std::shared_ptr<UIAtlas> atlas_;
  std::string sprite_name_;
  bool is_mulit_language_ = false;
};

}  // namespace engine::ui
