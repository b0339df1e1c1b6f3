/*
 * Registers the Template class and the resource manager with the script binder, so that scripts
 * can load, instantiate and release assets. Each entry passes its C++ target as a template
 * argument, either a member directly or a captureless lambda that fixes one accepted argument
 * list. Several lambdas before one name form the overloads a script can call.
 */
#include "content/resources/bind_resources.h"

#include "content/resources/resource_manager.h"
#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using R = ResourceManager;
using engine::GameObject;
using engine::Template;
using engine::Transform;

}  // namespace

void BindResources(lua::Binder& bind) {
  // Only a getter is given here, and no setter beside it.
  bind.Class<Template>("Template").Property<[](const Template& t) { return t.name(); }>("name");
  bind.Class<R>("Dravik.ResourceManager")
      .StaticMethod<&R::getInstance>("getInstance")
      .StaticMethod<&R::OnRelease>("OnRelease")
      .StaticMethod<&R::LoadAudio>("LoadAudio")
      .StaticMethod<&R::LoadTexture2D>("LoadTexture2D")
      .StaticMethod<&R::LoadTextAsset>("LoadTextAsset")
      .StaticMethod<&R::LoadTextAssetBundle>("LoadTextAssetBundle")
      .StaticMethod<[](const std::string& path) { return R::Load(path); }>("Load")
      .StaticMethod<[](const std::string& path) { return R::LoadAndInstance(path); },
                    [](const std::string& path, const std::string& name, Transform* parent) {
                      // The parent may be a Transform or, in the next overload, a GameObject; the
                      // type of the third argument tells the two apart.
                      return R::LoadAndInstance(path, name, parent);
                    },
                    [](const std::string& path, const std::string& name, GameObject* parent) {
                      return R::LoadAndInstance(path, name, parent);
                    }>("LoadAndInstance")
      .StaticMethod<[](const std::string& path) { return R::LoadAndInstanceInBundle(path); },
                    [](const std::string& path, const std::string& name) {
                      return R::LoadAndInstanceInBundle(path, name);
                    },
                    [](const std::string& path, const std::string& name, Transform* parent) {
                      // Unlike LoadAndInstance, the bundle form accepts a parent only as a
                      // Transform.
                      return R::LoadAndInstanceInBundle(path, name, parent);
                    }>("LoadAndInstanceInBundle")
      .StaticMethod<[](const Template* prefab, const std::string& name, Transform* parent) {
        // Starts from a Template instead of a path and has a single form, with name and parent
        // both in its argument list.
        return R::InstanceGameObject(prefab, name, parent);
      }>("InstanceGameObject")
      .StaticMethod<[] { R::GCPrefab(); }, [](const std::string& name) { R::GCPrefab(name); }>("GCPrefab")
      .StaticMethod<[](const std::string& name) { return R::LoadAsync(name); },
                    [](const std::string& name, const std::string& typeStr) {
                      return R::LoadAsync(name, typeStr);
                    }>("LoadAsync")
      .StaticMethod<&R::LoadTexture>("LoadTexture")
      .StaticMethod<&R::GetRealAssetPath>("GetRealAssetPath")
      .StaticMethod<&R::Update>("Update")
      .StaticMethod<&R::UnloadAssetbundles>("UnloadAssetbundles")
      .StaticField<&R::InitCallBack>("InitCallBack");
}

}  // namespace tabla
