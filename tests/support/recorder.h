// A component that records its life-cycle callbacks into a shared journal, for engine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tabla::testing {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  // Lines that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const;
};

class Recorder : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Recorder")
  Recorder() = default;
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  // Called after the callback's line is recorded, with the callback's name.
  std::function<void(Recorder&, const std::string&)> hook;
  bool record_updates = true;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (record_updates) Note("FixedUpdate");
  }
  void Update() override {
    if (record_updates) Note("Update");
  }
  void LateUpdate() override {
    if (record_updates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause:true" : "Pause:false"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const std::string& what);
  Journal* journal_ = nullptr;
  std::string label_;
};

}  // namespace tabla::testing
