/*
 * Checks the packet format in both directions: OutputPacket turns a command and body into wire
 * bytes, and InputPacket reads received content or whole packets back. Encrypted bodies are
 * compared with the openssl command line, so a mistake shared by the encrypting and decrypting
 * code would still show. The key, the encryption switch and the index id counter are static, and
 * the fixture resets them around each test. The last tests exercise the cipher directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "net/tcp/aes_ecb.h"
#include "net/tcp/input_packet.h"
#include "net/tcp/output_packet.h"
#include "net_test_util.h"

namespace tabla::tcp {
namespace {

using testing::Hex;
using testing::OpensslAesEcb;
using testing::Unhex;

// Sixteen bytes, so it selects AES-128; it also serves as a plain text of exactly one block.
const std::string kKey = "0123456789abcdef";

class PacketTest : public ::testing::Test {
 protected:
  // The counter is raised before it is used, so the first packet after this has index id 10001.
  // TearDown runs the same reset, so no key or counter value is left for other tests.
  void SetUp() override {
    Packet::SetEncrypt(false, "");
    OutputPacket::s_indexid = 10000;
  }
  void TearDown() override { SetUp(); }
};

// The header bytes of a content: command id, index id, mark, error code.
std::string Content(std::uint16_t cmd, std::int32_t index, std::int16_t mark, std::int16_t error,
                    std::string body) {
  std::string c(10, '\0');
  c[0] = static_cast<char>(cmd & 0xff);
  c[1] = static_cast<char>(cmd >> 8);
  // The cast to unsigned gives negative ids a well-defined shift: -5 becomes fb ff ff ff.
  for (int i = 0; i < 4; ++i)
    c[2 + i] = static_cast<char>((static_cast<std::uint32_t>(index) >> (8 * i)) & 0xff);
  c[6] = static_cast<char>(mark & 0xff);
  c[7] = static_cast<char>((mark >> 8) & 0xff);
  c[8] = static_cast<char>(error & 0xff);
  c[9] = static_cast<char>((error >> 8) & 0xff);
  return c + body;
}

// The length counts the 10 header bytes behind it and the body, but not its own 4 bytes. A 16-byte
// body therefore gives 26, or 1a 00 00 00.
std::string LengthField(std::int32_t n) {
  std::string f(4, '\0');
  for (int i = 0; i < 4; ++i) f[i] = static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xff);
  return f;
}

TEST_F(PacketTest, FramesTheWireLayout) {
  struct Case {
    std::string name;
    bool encrypt;
    int cmd;
    std::string body;
    std::string expected_header_hex;  // length, command id, index id, mark, error code
    bool body_encrypted;
  };
  // Numbers go out low byte first: 513 (0x0201) is 01 02 and 10001 (0x2711) is 11 27 00 00.
  // Padding always adds at least one byte, so 5 bytes become 16 and a full block of 16 becomes 32,
  // giving lengths 26 (1a) and 42 (2a). An empty body keeps its mark but is not padded.
  const Case cases[] = {
      {"plain empty", false, 513, "",
       "0a000000"
       "0102"
       "11270000"
       "0000"
       "0000",
       false},
      {"plain body", false, 513, "abc",
       "0d000000"
       "0102"
       "11270000"
       "0000"
       "0000",
       false},
      {"command id keeps its low 16 bits", false, 0x12345, "",
       "0a000000"
       "4523"
       "11270000"
       "0000"
       "0000",
       false},
      {"encrypted 5 bytes", true, 513, "hello",
       "1a000000"
       "0102"
       "11270000"
       "0100"
       "0000",
       true},
      {"encrypted full block pads a block", true, 513, kKey,
       "2a000000"
       "0102"
       "11270000"
       "0100"
       "0000",
       true},
      {"encrypted but empty goes plain", true, 513, "",
       "0a000000"
       "0102"
       "11270000"
       "0100"
       "0000",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case expects index id 10001 in its header, so the counter goes back before each
    // packet.
    OutputPacket::s_indexid = 10000;
    Packet::SetEncrypt(c.encrypt, kKey);
    OutputPacket p(c.cmd, c.body);
    const std::string wire = *p.BufferData();
    EXPECT_EQ(Hex(wire.substr(0, 14)), c.expected_header_hex);
    const std::string wire_body = wire.substr(14);
    EXPECT_EQ(wire_body, c.body_encrypted ? OpensslAesEcb(kKey, c.body, false) : c.body);
    // The lengths of an outgoing packet describe the plain body: "hello" reports 5 and 19,
    // although 14 + 16 = 30 bytes go on the wire.
    EXPECT_EQ(p.BodyLength(), static_cast<int>(c.body.size()));
    EXPECT_EQ(p.PacketLength(), static_cast<int>(c.body.size()) + 14);
  }
}

// Compares with fixed bytes, so the format stays pinned without the openssl tool.
TEST_F(PacketTest, KnownVectorsOfTheServerFormat) {
  Packet::SetEncrypt(true, kKey);
  OutputPacket hello(513, std::string("hello"));
  EXPECT_EQ(Hex(*hello.BufferData()), "1a00000001021127000001000000674c7ef38e78cabd9cec9c125823a639");
  OutputPacket block(513, kKey);
  // This second packet has index id 10002, so only the bytes behind the 14-byte header are
  // compared.
  EXPECT_EQ(Hex(block.BufferData()->substr(14)),
            "72727e881edcfd0100a718687909b565377222e061a924c591cd9c27ea163ed4");
}

TEST_F(PacketTest, MarkIsFixedAtCreationAndKeyAtFraming) {
  Packet::SetEncrypt(false, "");
  OutputPacket plain(7, std::string("body"));
  // This key is 19 bytes long, which no AES variant takes. Setting it does not throw; the error
  // appears only when a marked packet is framed.
  Packet::SetEncrypt(true, "a key that is wrong");
  OutputPacket marked(7, std::string("body"));
  EXPECT_EQ(plain.MarkCode(), 0);
  EXPECT_EQ(marked.MarkCode(), 1);
  // Created while encryption was off, this packet stays plain although encryption is on by now.
  EXPECT_EQ(plain.BufferData()->substr(14), "body");
  EXPECT_THROW(marked.BufferData(), CipherError);
  const std::string key24 = "abcdefghijklmnopqrstuvwx";
  Packet::SetEncrypt(true, key24);
  // The packet that failed above can be framed once a valid key is set, and it uses the key
  // current at that moment.
  EXPECT_EQ(marked.BufferData()->substr(14), OpensslAesEcb(key24, "body", false));
}

TEST_F(PacketTest, CommandIdZeroHasNoWireForm) {
  OutputPacket p(0, 0);
  EXPECT_FALSE(p.BufferData().has_value());
  // Only the low 16 bits of a command id are kept, so 0x10000 counts as 0 and has no wire form
  // either.
  OutputPacket wrapped(0x10000, std::string("x"));
  EXPECT_FALSE(wrapped.BufferData().has_value());
}

TEST_F(PacketTest, IndexIdsIncreaseAndWrapTo10000) {
  EXPECT_EQ(OutputPacket(1, 0).IndexID(), 10001);
  EXPECT_EQ(OutputPacket(1, 0).IndexID(), 10002);
  OutputPacket::s_indexid = std::numeric_limits<std::int32_t>::max() - 1;
  EXPECT_EQ(OutputPacket(1, 0).IndexID(), std::numeric_limits<std::int32_t>::max());
  // After the largest 32-bit value the counter returns to 10000 itself, whereas a freshly reset
  // counter starts at 10001.
  EXPECT_EQ(OutputPacket(1, 0).IndexID(), 10000);
  EXPECT_EQ(OutputPacket(1, 0).IndexID(), 10001);
}

TEST_F(PacketTest, ParsesReceivedContent) {
  Packet::SetEncrypt(true, kKey);
  // The 10 bytes of plain text fill one padded block of 16. A received packet reports that
  // encrypted size as its body length, unlike an outgoing one, which reports the plain size.
  const std::string secret = OpensslAesEcb(kKey, "reply body", false);
  struct Case {
    std::string name;
    std::string content;
    std::int16_t mark;
    std::string body;
    int body_length;
  };
  const Case cases[] = {
      {"plain", Content(513, 10001, 0, -3, "plain"), 0, "plain", 5},
      {"marked and encrypted", Content(513, 10001, 1, -3, secret), 1, "reply body", 16},
      {"only bit 0 of the mark counts", Content(513, 10001, 0x03, -3, secret), 1, "reply body", 16},
      {"mark 2 is plain", Content(513, 10001, 0x02, -3, "zip?"), 0, "zip?", 4},
      {"a marked empty body never reaches the cipher", Content(513, 10001, 1, -3, ""), 1, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputPacket p(c.content, static_cast<int>(c.content.size()));
    EXPECT_EQ(p.CommandID(), 513);
    EXPECT_EQ(p.IndexID(), 10001);
    EXPECT_EQ(p.ErrorCode(), -3);
    EXPECT_EQ(p.MarkCode(), c.mark);
    EXPECT_EQ(p.Body(), c.body);
    EXPECT_EQ(p.BodyLength(), c.body_length);
    EXPECT_EQ(p.PacketLength(), c.body_length + 14);
  }
  // Even an empty key does no harm to a marked packet without a body, since there is nothing to
  // decrypt.
  Packet::SetEncrypt(true, "");
  EXPECT_EQ(InputPacket(Content(1, 2, 1, 0, ""), 10).Body(), "");
}

TEST_F(PacketTest, ParsesWholePackets) {
  Packet::SetEncrypt(true, kKey);
  const std::string secret = OpensslAesEcb(kKey, "abc", false);
  // 26 is the 10-byte header plus one encrypted block.
  InputPacket encrypted(LengthField(26) + Content(9, -5, 1, 0, secret));
  EXPECT_EQ(encrypted.Body(), "abc");
  EXPECT_EQ(encrypted.IndexID(), -5);
  // The whole-packet form wants the whole mark to equal 1.
  InputPacket mark3(LengthField(26) + Content(9, 1, 3, 0, secret));
  EXPECT_EQ(mark3.MarkCode(), 3);
  // With mark 3 this form leaves the body encrypted, while the content form above reads the same
  // mark as 1 and decrypts.
  EXPECT_EQ(mark3.Body(), secret);
  // Bytes behind the length field's packet are not part of it.
  InputPacket trailing(LengthField(12) + Content(9, 1, 0, 0, "hi") + "trailing");
  EXPECT_EQ(trailing.Body(), "hi");
}

// The content form needs 10 header bytes and a declared size that is neither negative nor larger
// than the content. The whole-packet form checks its length field in the same way: 15 fails
// because only 14 bytes follow, and 9 fails because it cannot hold the header. The largest 32-bit
// value is refused too, where adding the field's own 4 bytes in 32 bits would overflow.
TEST_F(PacketTest, RefusesContentThatDoesNotHoldItsHeaderOrBody) {
  const std::string ok = Content(1, 1, 0, 0, "body");
  EXPECT_THROW(InputPacket(ok.substr(0, 9), 9), PacketError);
  EXPECT_THROW(InputPacket(std::string(), 0), PacketError);
  EXPECT_THROW(InputPacket(ok, static_cast<int>(ok.size()) + 1), PacketError);
  EXPECT_THROW(InputPacket(ok, -1), PacketError);
  EXPECT_THROW(InputPacket(LengthField(10) + ok.substr(0, 9)), PacketError);
  EXPECT_THROW(InputPacket(LengthField(15) + ok), PacketError);
  EXPECT_THROW(InputPacket(LengthField(9) + ok), PacketError);
  EXPECT_THROW(InputPacket(LengthField(-1) + ok), PacketError);
  EXPECT_THROW(InputPacket(LengthField(std::numeric_limits<std::int32_t>::max()) + ok), PacketError);
}

TEST_F(PacketTest, RefusesBadCiphertext) {
  Packet::SetEncrypt(true, kKey);
  const std::string secret = OpensslAesEcb(kKey, "abc", false);
  // A block whose plain text ends in 0x00 is not valid padding.
  const std::string bad_padding = OpensslAesEcb(kKey, std::string(15, 'x') + '\0', false).substr(0, 16);
  // The first two sizes, 15 and 17, are not whole blocks; the third decrypts but ends in invalid
  // padding.
  const std::string cases[] = {secret.substr(0, 15), secret + "x", bad_padding};
  for (const auto& body : cases) {
    const std::string content = Content(1, 1, 1, 0, body);
    EXPECT_THROW(InputPacket(content, static_cast<int>(content.size())), CipherError) << Hex(body);
  }
  Packet::SetEncrypt(true, "short");
  const std::string content = Content(1, 1, 1, 0, secret);
  EXPECT_THROW(InputPacket(content, static_cast<int>(content.size())), CipherError);
}

TEST_F(PacketTest, StreamOptionKeepsTheBodyOutOfBody) {
  const std::string content = Content(1, 1, 0, 0, "pb");
  // With the stream option the body is found in memBuffer alone, so the readers have nothing to
  // read and throw.
  InputPacket p(content, static_cast<int>(content.size()), true);
  EXPECT_FALSE(p.HasBody());
  EXPECT_EQ(p.memBuffer(), "pb");
  EXPECT_THROW(p.ReadByte(), PacketError);
}

TEST_F(PacketTest, ScriptMadePacketKeepsItsBody) {
  // The length is given explicitly for the body's raw bytes. No wire length belongs to a packet
  // made this way, so BodyLength stays 0 while the readers still work.
  InputPacket p(0x10203, std::string("\x01\x02", 2));
  EXPECT_EQ(p.CommandID(), 0x0203);
  EXPECT_EQ(p.BodyLength(), 0);
  EXPECT_EQ(p.ReadShort(), 0x0201);
}

TEST_F(PacketTest, ReadersAreLittleEndianAndStopAtTheEnd) {
  // The fields end at offsets 7, 8, 10, 14 and 22, followed by two spare bytes for the failing
  // reads.
  const std::string body = Unhex(
      "03000000616263"
      "ff"
      "feff"
      "fdffffff"
      "fcffffffffffffff"
      "7879");
  InputPacket p(1, body);
  EXPECT_EQ(p.ReadString(), "abc");
  EXPECT_EQ(p.ReadPosition(), 7);
  EXPECT_EQ(p.ReadByte(), 0xff);
  EXPECT_EQ(p.ReadShort(), -2);
  EXPECT_EQ(p.ReadInt(), -3);
  EXPECT_EQ(p.ReadLong(), -4);
  EXPECT_THROW(p.ReadInt(), PacketError);
  EXPECT_THROW(p.ReadByteBuffer(3), PacketError);
  EXPECT_THROW(p.ReadByteBuffer(-1), PacketError);
  // A read that fails takes nothing: the position stays at 22, and the two bytes left can still be
  // read.
  EXPECT_EQ(p.ReadPosition(), 22);
  EXPECT_EQ(p.ReadByteBuffer(2), "xy");
  EXPECT_THROW(p.ReadByte(), PacketError);

  // The counts are 4 with only 3 bytes present, -1, and the largest 32-bit value. The position
  // returns to 0, before the count, not just behind it.
  for (const std::string count : {"04000000", "ffffffff", "ffffff7f"}) {
    InputPacket s(1, Unhex(count) + "abc");
    EXPECT_THROW(s.ReadString(), PacketError) << count;
    EXPECT_EQ(s.ReadPosition(), 0);
  }
}

TEST_F(PacketTest, KeysMustBe16_24Or32BytesOfUtf8) {
  // Eight characters of two bytes each make 16 bytes: the key size is counted in bytes, not
  // characters.
  const std::string two_byte_chars =
      "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // 8 x é
  for (const std::string& key : {kKey, std::string(24, 'k'), std::string(32, 'k'), two_byte_chars}) {
    // The last two arguments are offset and length, so 1 and 5 pick "hello" out of "xhellox".
    EXPECT_EQ(Packet::Encrypt(key, "xhellox", 1, 5), OpensslAesEcb(key, "hello", false)) << key.size();
  }
  for (size_t size : {0, 8, 15, 17, 31, 33}) {
    EXPECT_THROW(Packet::Encrypt(std::string(size, 'k'), "hello", 0, 5), CipherError) << size;
    EXPECT_THROW(AesEcbDecrypt(std::string(size, 'k'), std::string(16, 'x')), CipherError) << size;
  }
  // Offset 3 and length 3 would end at 6, past the 5 bytes of input.
  EXPECT_THROW(Packet::Encrypt(kKey, "hello", 3, 3), PacketError);
  EXPECT_THROW(Packet::Encrypt(kKey, "hello", -1, 1), PacketError);
}

TEST_F(PacketTest, CipherAgreesWithOpensslBothWays) {
  // The fixed seed gives the same keys and texts on each run, so a failing round can be repeated.
  std::mt19937 random(20240601);
  for (int round = 0; round < 24; ++round) {
    // Cycles through 16, 24 and 32 bytes, so each key size gets 8 of the 24 rounds.
    const size_t key_size = 16 + 8 * (round % 3);
    std::string key(key_size, '\0'), plain(random() % 101, '\0');
    for (char& c : key) c = static_cast<char>(random());
    for (char& c : plain) c = static_cast<char>(random());
    SCOPED_TRACE("key " + std::to_string(key_size) + " plain " + std::to_string(plain.size()));
    const std::string ours = Packet::Encrypt(key, plain, 0, static_cast<int>(plain.size()));
    EXPECT_EQ(ours, OpensslAesEcb(key, plain, false));
    // The encrypted size is the next multiple of 16 above the plain size: 0 gives 16, 16 gives 32
    // and 100 gives 112.
    EXPECT_EQ(ours.size(), (plain.size() / 16 + 1) * 16);
    const std::string theirs = OpensslAesEcb(key, plain, false);
    EXPECT_EQ(Packet::Decrypt(key, theirs, 0, static_cast<int>(theirs.size())), plain);
  }
}

// One keyed cipher serves message after message: each is re-armed from scratch, also after one that
// failed half-way, so no state of a message leaks into the next.
TEST_F(PacketTest, AKeyedCipherStartsEachMessageAfresh) {
  AesEcb cipher(kKey);
  // Encrypting 16 bytes yields a second block of pure padding; keeping only the first leaves a
  // text that ends in 0x00.
  const std::string bad_padding = OpensslAesEcb(kKey, std::string(15, 'x') + '\0', false).substr(0, 16);
  const std::string theirs = OpensslAesEcb(kKey, std::string(40, 'r'), false);
  std::string out = "head";
  cipher.EncryptAppend(std::string(20, 'a'), &out);
  EXPECT_THROW(cipher.Decrypt(bad_padding), CipherError);
  EXPECT_THROW(cipher.Decrypt(theirs.substr(0, 31)), CipherError);
  EXPECT_EQ(cipher.Decrypt(theirs), std::string(40, 'r'));
  // The 40 bytes encrypt to 48. Cutting off the last block makes the text end in 'r' (0x72), which
  // is too large to be a padding length.
  EXPECT_THROW(cipher.Decrypt(theirs.substr(0, 32)), CipherError);  // no padding block
  cipher.EncryptAppend("", &out);
  // EncryptAppend keeps what the string already holds, and an empty message still adds one block
  // of padding. Both results match although decryptions failed between the two calls.
  EXPECT_EQ(out, "head" + OpensslAesEcb(kKey, std::string(20, 'a'), false) + OpensslAesEcb(kKey, "", false));
  EXPECT_TRUE(cipher.HasKey(kKey));
  EXPECT_FALSE(cipher.HasKey("fedcba9876543210"));
  // The per-thread cipher of the free functions follows a change of key.
  EXPECT_EQ(AesEcbDecrypt(kKey, theirs), std::string(40, 'r'));
  // The wrong key shows up through the padding of the decrypted text. The next line goes back to
  // the first key, so a switch has to work in both directions.
  EXPECT_THROW(AesEcbDecrypt("fedcba9876543210", theirs), CipherError);
  EXPECT_EQ(AesEcbDecrypt(kKey, theirs), std::string(40, 'r'));
}

}  // namespace
}  // namespace tabla::tcp
