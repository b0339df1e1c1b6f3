// VoiceHostTest: the host (every higher layer faked, see support/host_fixture.h) with the voice layer
// bound, the journalling scripts and the ones below running, and the microphone stand-in hearing what
// a test gives it. Voice
// events nobody registered for reach the scripts under their names. The scripts' calls:
//   Record(mode, packetLoss)  MicrophoneManager.Instance(), the mode and loss set, TryStartRecording
//   Finish(), Cancel()        FinishRecording, CancelRecording
//   LastVoice()               the last VoiceData of "OnRecordingFinish" (then forgotten), or nil
//   DecodeBytes(s, bytes)     MicrophoneManager.Instance():Decode(s, bytes)
// and each notification they get is journalled as "script notify <id> <text>" or, for a message,
// "script notify <id> length=<s> bytes=<n>".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lua/lua_bindings.h"
#include "core/lua/lua_module.h"
#include "engine/audio/microphone.h"
#include "engine/lua/binding.h"
#include "support/host_fixture.h"
#include "voice/microphone_manager.h"
#include "voice/record_list.h"
#include "voice/voice_setup.h"

namespace tabla::voice::testing {

// The journalling scripts of host_fixture.h with the voice calls added (say is theirs).
inline const std::string kVoiceMainLua = std::string(tabla::testing::kJournalMainLua) + R"(
local last
function LuaAPI.Native.OnNotify(id, arg)
  if type(arg) == "string" then
    say("notify", id, arg)
  else
    last = arg
    say("notify", id, "length=" .. arg.length, "bytes=" .. #arg.byteData)
  end
end
function Record(mode, loss)
  local m = MicrophoneManager.Instance()
  m.PacketLoss = loss
  m:SetMicphoneRecordingMode(mode)
  m:TryStartRecording()
end
function Finish() MicrophoneManager.Instance():FinishRecording() end
function Cancel() MicrophoneManager.Instance():CancelRecording() end
function LastVoice() local v = last; last = nil; return v end
function DecodeBytes(seconds, bytes) return MicrophoneManager.Instance():Decode(seconds, bytes) end
)";

// SetMicphoneRecordingMode levels.
inline constexpr int kNarrow = 1, kWide = 2, kUltraWide = 3;

class VoiceHostTest : public tabla::testing::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    RegisterVoiceTypes();
    LuaBindings::Add(&BindVoice);
    MicrophoneManager::deliverUnregisteredByName = true;
    engine::Microphone::Reset();
    package->assets["Assets/Scripts_lua/Main.lua"] = kVoiceMainLua;
    StartRoot();
    ASSERT_TRUE(RunUntilEvent("script Main"));
    journal = {};
  }
  void TearDown() override {
    HostFixture::TearDown();
    engine::Microphone::Reset();
    MicrophoneManager::deliverUnregisteredByName = false;
    VoiceControllerBase::VBR = false;
  }

  engine::lua::State& Lua() const { return *LuaModule::instance()->lua(); }

  // Records for `frames` frames in the scripts' way; the message they got, or null.
  std::shared_ptr<VoiceData> Record(int mode, float packet_loss, int frames) {
    Lua().Call("Record", mode, packet_loss);
    Frames(frames);
    Lua().Call("Finish");
    return Lua().Call<std::shared_ptr<VoiceData>>("LastVoice");
  }

  static std::vector<VoicePacketWrapper> Records(const VoiceData& data) {
    std::vector<VoicePacketWrapper> out;
    ReadRecords(data.byteData, [&](VoicePacketWrapper&& frame, size_t) { out.push_back(std::move(frame)); });
    return out;
  }

  std::vector<std::string> Notifications() const {
    std::vector<std::string> out;
    for (const auto& e : journal.events)
      if (e.rfind("script notify", 0) == 0) out.push_back(e);
    return out;
  }
};

}  // namespace tabla::voice::testing
