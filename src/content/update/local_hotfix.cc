#include "content/update/local_hotfix.h"

#include "core/base/text_format.h"
#include "core/config/tabla_const.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"

namespace tabla {

std::string LocalHotfix::HotUpdateURLHost() {
  return engine::Settings::Global().GetString(kHostSetting, kHostDefault);
}

std::string LocalHotfix::HotUpdateInfoUrl() {
  return FormatText("{0}://{1}/{2}/{3}", {HotUpdateURLProtocol, HotUpdateURLHost(), HotUpdateURLPath,
                                          TablaConst::HotUpdateInfoFile});
}

std::string LocalHotfix::HotUpdateUrl() {
  return FormatText("{0}://{1}/{2}/{3}/Bundles/{4}/",
                    {HotUpdateURLProtocol, HotUpdateURLHost(), HotUpdateURLPath, ProjectName, AppName});
}

std::string LocalHotfix::projectName() {
  return engine::Application::appFolder().filename().string();
}

}  // namespace tabla
