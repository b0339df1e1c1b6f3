#include "platform/lua/bind_services.h"

#include "engine/assets/texture.h"
#include "engine/lua/binding.h"
#include "platform/services/apple.h"
#include "platform/services/kestro_gps_server.h"
#include "platform/services/zxing_tools.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using engine::Texture2D;

void BindLocation(lua::Binder& bind) {
  using G = KestroGPSServer;
  bind.Class<G>("KestroGPSServer")
      .StaticProperty<&G::Instance>("Instance")
      .StaticMethod<&G::StartGPS>("StartGPS")
      .StaticMethod<&G::StopGPS>("StopGPS")
      .Method<&G::StartGPSCoroutine>("StartGPSCoroutine")
      .Field<&G::gps_info>("gps_info")
      .Field<&G::firstWakeUp>("firstWakeUp");
}

void BindQr(lua::Binder& bind) {
  bind.Class<BitMatrix>("BitMatrix")
      .Property<&BitMatrix::width>("Width")
      .Property<&BitMatrix::height>("Height")
      .Method<&BitMatrix::get>("get");
  bind.Class<Sprite>("Sprite")
      .Property<[](const Sprite& s) { return s.texture; }>("texture")
      .Property<[](const Sprite& s) { return s.pivot; }>("pivot");
  using Z = ZxingTools;
  bind.Class<Z>("ZxingTools")
      .StaticProperty<[] { return &Z::Instance(); }>("Instance")
      .Property<[](const Z& z) { return z.Margin; }>("Margin")
      .Property<[](const Z& z) { return z.BgColor; }>("BgColor")
      .Property<[](const Z& z) { return z.ContentColor; }>("ContentColor")
      .Field<&Z::Encode>("Encode")
      .Field<&Z::BorderWidth>("BorderWidth")
      .Field<&Z::BorderColor>("BorderColor")
      .Method<&Z::GetBitMatrix>("GetBitMatrix")
      .Method<&Z::IsBorderArea>("IsBorderArea")
      .Method<[](const Z& z, int x, int y, int w, int h, Texture2D* icon) { return z.IsIconArea(x, y, w, h, icon); }>(
          "IsIconArea")
      .Method<[](const Z& z, int w, int h, Texture2D* icon, const std::string& content) {
        return z.CreateTexture2D(w, h, icon, content);
      }>("CreateTexture2D")
      .Method<[](const Z& z, int w, int h, Texture2D* icon, const std::string& content) {
        return z.CreateSprite(w, h, icon, content);
      }>("CreateSprite");
}

void BindApple(lua::Binder& bind) {
  bind.Class<AppleToolkit>("AppleToolkit")
      .StaticProperty<[] { return &AppleToolkit::Instance(); }>("Instance")
      .StaticMethod<&AppleToolkit::IsSupportSignIn>("IsSupportSignIn")
      .StaticMethod<&AppleToolkit::Login>("Login")
      .Method<&AppleToolkit::ToLogin>("ToLogin");
}

}  // namespace

void BindServices(lua::Binder& bind) {
  BindLocation(bind);
  BindQr(bind);
  BindApple(bind);
}

}  // namespace tabla
