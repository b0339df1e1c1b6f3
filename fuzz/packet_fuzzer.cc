// Received packets: both parsing forms with encryption off and on, then every reader until the body
// ends; and framing followed by parsing gives the packet back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "net/tcp/aes_ecb.h"
#include "net/tcp/input_packet.h"
#include "net/tcp/output_packet.h"

using tabla::tcp::CipherError;
using tabla::tcp::InputPacket;
using tabla::tcp::OutputPacket;
using tabla::tcp::Packet;
using tabla::tcp::PacketError;

namespace {

// Starts at reader selector % 6 and cycles through the six, so selector 4 gives ReadString,
// ReadByteBuffer(4), then ReadByte. A PacketError is caught inside the loop, so the remaining
// steps still run on a packet that has already refused a read.
void ReadAll(InputPacket& p, unsigned selector) {
  for (int step = 0; step < 64; ++step) {
    try {
      switch ((selector + static_cast<unsigned>(step)) % 6) {
        case 0:
          p.ReadByte();
          break;
        case 1:
          p.ReadShort();
          break;
        case 2:
          p.ReadInt();
          break;
        case 3:
          p.ReadLong();
          break;
        case 4:
          p.ReadString();
          break;
        default:
          p.ReadByteBuffer(static_cast<int>(selector % 7));
          break;
      }
    } catch (const PacketError&) {
    }
  }
}

void Parse(std::string_view bytes, bool whole, bool proto, unsigned selector) {
  try {
    InputPacket p = whole ? InputPacket(bytes, proto) : InputPacket(bytes, static_cast<int>(bytes.size()), proto);
    if (p.Body().size() > bytes.size()) std::abort();
    ReadAll(p, selector);
  } catch (const PacketError&) {
  } catch (const CipherError&) {
  }
}

// Catches nothing, unlike Parse: a PacketError or CipherError on a packet framed here ends the run
// as a failure.
void RoundTrip(std::string_view body, int cmd) {
  OutputPacket out(cmd, std::string(body));
  const auto wire = out.BufferData();
  if (!wire) {
    if (out.CommandID() != 0) std::abort();
    return;
  }
  InputPacket in(*wire);
  if (in.Body() != body || in.CommandID() != out.CommandID() || in.IndexID() != out.IndexID()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderrSink(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned control = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Bit 0 turns encryption on, bit 1 picks the key, bits 2 and 3 become whole and proto, and the
  // high four bits the selector: 0x46 means no encryption, the 16-character key, whole, no proto,
  // selector 4.
  const bool encrypt = control & 1;
  Packet::SetEncrypt(encrypt, (control & 2) ? "0123456789abcdef" : "short key");
  Parse(bytes, (control & 4) != 0, (control & 8) != 0, control >> 4);
  if (bytes.size() <= 4096) {
    // Replaces the key Parse ran with, which may be the short one.
    Packet::SetEncrypt(encrypt, "0123456789abcdef0123456789abcdef");
    // The low 1 keeps the command above zero: 0x46 gives 1121.
    RoundTrip(bytes, static_cast<int>(control) << 4 | 1);
  }
  return 0;
}
