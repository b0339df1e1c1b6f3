/*
 * Writes the channel record as one line of text.
 */
#include "core/config/channel_data.h"

#include "core/base/text_format.h"

namespace tabla {

std::string ChannelData::ToString() const {
  // FormatText takes views; the std::to_string temporaries behind two of them live until this full
  // expression ends.
  return FormatText("ChannelID:{0} - Version:{1} - Branch:{2} - Svn:{3} - ModuleCtl:{4} - AppName:{5}",
                    {ChannelID, Version, Branch, std::to_string(Svn), std::to_string(ModuleCtl), AppName});
}

}  // namespace tabla
