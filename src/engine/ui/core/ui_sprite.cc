/*
 * Supplies UIBasicSprite with the windows, borders and pixel size of a named atlas sprite, and
 * switches that name by language. The sprite is looked up by name on each use and no pointer is
 * kept, so edits to the atlas's list cannot leave a stale one here. For language switching,
 * ResetMuliteLanguage fills two parallel lists from the hooks, and InitLanguageList then picks
 * from them, so the lists must be filled first.
 */
#include "engine/ui/core/ui_sprite.h"

#include <algorithm>
#include <cctype>

#include "engine/render/material.h"

namespace engine::ui {
namespace {

// One set of hooks shared by all sprites, created on first use, so installing them does not depend
// on the order of static initialisation.
UISprite::LanguageHooks& Hooks() {
  static UISprite::LanguageHooks hooks;
  return hooks;
}

}  // namespace

void UISprite::SetLanguageHooks(LanguageHooks hooks) {
  Hooks() = std::move(hooks);
}

void UISprite::set_atlas(std::shared_ptr<UIAtlas> atlas) {
  if (atlas == atlas_) return;
  atlas_ = std::move(atlas);
  MarkAsChanged();
}

void UISprite::set_spriteName(const std::string& name) {
  if (name == sprite_name_) return;
  sprite_name_ = name;
  MarkAsChanged();
}

const UISpriteData* UISprite::GetAtlasSprite() const {
  return atlas_ ? atlas_->GetSprite(sprite_name_) : nullptr;
}

void UISprite::MakePixelPerfect() {
  const UISpriteData* s = GetAtlasSprite();
  if (!s) return;
  float ps = pixelSize();
  // Padding counts toward the size: a width of 60 with 2 on each side and a pixel size of 0.5
  // gives 32.
  SetDimensions(static_cast<int>(std::lround((s->width + s->paddingLeft + s->paddingRight) * ps)),
                static_cast<int>(std::lround((s->height + s->paddingTop + s->paddingBottom) * ps)));
}

std::shared_ptr<Material> UISprite::material() const {
  if (auto own = UIWidget::material()) return own;
  return atlas_ ? atlas_->spriteMaterial : nullptr;
}

UIWidget::BatchKey UISprite::batchKey() const {
  // Follows the same choice as material(): the widget's own material first, then the atlas's. A
  // shader set on the widget replaces the material's in the key.
  if (ownMaterial() || !atlas_) return UIWidget::batchKey();
  const Material* m = atlas_->spriteMaterial.get();
  Shader* own = ownShader();
  return {m, m ? m->mainTexture().get() : nullptr, own ? own : (m ? m->shader() : nullptr)};
}

float UISprite::pixelSize() const {
  return atlas_ ? atlas_->pixelSize : 1.0f;
}

Vector4 UISprite::border() const {
  const UISpriteData* s = GetAtlasSprite();
  if (!s) return Vector4::zero;
  return {static_cast<float>(s->borderLeft), static_cast<float>(s->borderBottom), static_cast<float>(s->borderRight),
          static_cast<float>(s->borderTop)};
}

Rect UISprite::outerUV() const {
  const UISpriteData* s = GetAtlasSprite();
  // Without a sprite the window is the whole texture, while innerPixels gives zero, so the tiled
  // types draw nothing.
  if (!s) return Rect(0, 0, 1, 1);
  return atlas_->ToUV(s->x, s->y, s->width, s->height);
}

Rect UISprite::innerUV() const {
  const UISpriteData* s = GetAtlasSprite();
  if (!s) return Rect(0, 0, 1, 1);
  // The top border is added to y because atlas rows count from the top: y = 0, height 32 and
  // borders of 8 leave rows 8 to 24.
  return atlas_->ToUV(s->x + s->borderLeft, s->y + s->borderTop, s->width - s->borderLeft - s->borderRight,
                      s->height - s->borderTop - s->borderBottom);
}

Vector2 UISprite::innerPixels() const {
  const UISpriteData* s = GetAtlasSprite();
  if (!s) return Vector2::zero;
  return {static_cast<float>(s->width - s->borderLeft - s->borderRight),
          static_cast<float>(s->height - s->borderTop - s->borderBottom)};
}

void UISprite::InitLanguageList() {
  std::string code = Hooks().selectedLanguage ? Hooks().selectedLanguage() : "en";
  auto it = std::find(commonSupLang.begin(), commonSupLang.end(), code);
  if (it == commonSupLang.end()) return;
  size_t index = static_cast<size_t>(it - commonSupLang.begin());
  // Both lists are public and may differ in length, hence the range check. An empty entry means
  // the atlas has no sprite for that language, and the current name is kept.
  if (index >= mulitLanguageList.size() || mulitLanguageList[index].empty()) return;
  set_spriteName(mulitLanguageList[index]);
  if (mIsMulitLanguageSnap) MakePixelPerfect();
}

void UISprite::ResetMuliteLanguage() {
  if (!is_mulit_language_) return;
  std::vector<std::string> codes = Hooks().commonLanguages ? Hooks().commonLanguages() : std::vector<std::string>{};
  commonSupLang.clear();
  mulitLanguageList.clear();
  // Drops an ending such as "_en", so "btn_en" becomes "btn". A name of three characters or fewer
  // leaves an empty base.
  std::string base = sprite_name_.size() > 3 ? sprite_name_.substr(0, sprite_name_.size() - 3) : std::string();
  for (auto code : codes) {
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return std::tolower(ch); });
    commonSupLang.push_back(code);
    std::string name = base + "_" + code;
    // An empty string is stored for a missing sprite so that both lists keep the same indices.
    mulitLanguageList.push_back(atlas_ && atlas_->HasSprite(name) ? name : std::string());
  }
}

}  // namespace engine::ui
