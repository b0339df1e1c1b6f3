// UIRoot: the top of a UI hierarchy. It scales itself so that one local unit below it is one
// virtual pixel of a screen activeHeight pixels high, for a UI camera of orthographic size 1 below
// it: local scale = 2 / activeHeight on every axis.
//
// activeHeight: Flexible: the screen height clamped to minimumHeight..maximumHeight. Constrained
// (and ConstrainedOnMobiles): with fitWidth and fitHeight, manualHeight when the screen is at least as
// wide as manualWidth x manualHeight, else round(manualWidth / screen aspect); with fitWidth alone
// round(manualWidth / screen aspect); otherwise manualHeight. So a width fit gives the scale
// 2 x (W / H) / manualWidth. Ratios are compared in single precision.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {

class UIRoot final : public Component {
 public:
  ENGINE_OBJECT_TYPE("UIRoot")

  enum class Scaling { Flexible = 0, Constrained = 1, ConstrainedOnMobiles = 2 };
  Scaling scalingStyle = Scaling::Constrained;
  int manualWidth = 1280;
  int manualHeight = 720;
  int minimumHeight = 320;
  int maximumHeight = 1536;
  bool fitWidth = false;
  bool fitHeight = true;

  int activeHeight() const;
  float pixelSizeAdjustment() const;
  void UpdateScale();

  static std::vector<UIRoot*> list();

 protected:
  void Awake() override { UpdateScale(); }
  void Start() override { UpdateScale(); }
  void Update() override { UpdateScale(); }
};

}  // namespace engine::ui
