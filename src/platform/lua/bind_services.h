// The script surface of the platform services: location (KestroGPSServer), QR codes (ZxingTools with
// BitMatrix and Sprite), Apple sign-in (AppleToolkit), the social network (FBToolKit), the app
// platform (FirebaseUtils, FirebaseMessageUtil), purchases (IAPManager), event analytics
// (Lumeno.Rumtime.LumenoAnalyse.LumenoAnalyseSystem) and haptic clips (VibrationsEffectShowLua).
#pragma once

namespace engine::lua {
class Binder;
}

namespace tabla {

void BindServices(engine::lua::Binder& bind);

}  // namespace tabla
