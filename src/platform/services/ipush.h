// IPush: the component that starts the app's push service when it is created. Its plugin, made as
// the Android one on first use, forwards StartService, SetAlias, SetTags and DeleteTag to the Java
// class com.nimbrel.tovenkit.Main (a handle per call; a Java exception reaches the caller). Nothing
// in the host calls the three setters and the scripts cannot reach them.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace tabla {

class IPushPluginBase {
 public:
  virtual ~IPushPluginBase() = default;
  virtual void StartService() {}
  virtual void SetAlias(const std::string& alias) { (void)alias; }
  virtual void SetTags(const std::string& tags) { (void)tags; }
  virtual void DeleteTag(const std::string& tag) { (void)tag; }
};

class IPushPluginAndroid final : public IPushPluginBase {
 public:
  void StartService() override;
  void SetAlias(const std::string& alias) override;
  void SetTags(const std::string& tags) override;
  void DeleteTag(const std::string& tag) override;
};

class IPush final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Velmora.IPush.IPush")

  static IPushPluginBase& mPlugin();
  static void SetAlias(const std::string& alias) { mPlugin().SetAlias(alias); }
  static void SetTags(const std::string& tags) { mPlugin().SetTags(tags); }
  static void DeleteTag(const std::string& tag) { mPlugin().DeleteTag(tag); }

  static void RegisterType();

 protected:
  void Awake() override { mPlugin().StartService(); }
};

}  // namespace tabla
