// Velmora.Enigma: a byte scrambler of three gears (byte tables) whose current bytes are XORed into
// each byte, the third gear turning after every byte and carrying into the second and then the first
// like an odometer. Encoding and decoding keep positions of their own, so decoding a stream with the
// same gears and start index as its encoding gives it back. Two built-in gear sets, each of three
// gears of different lengths; the first is in use at construction. Nothing in the host or the
// scripts calls it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tabla::Velmora {

class Enigma {
 public:
  static Enigma& getInstance();
  Enigma();

  // The second gear set when true, the first when false.
  void ChangeGEAR(bool isMono);
  std::string encode(std::string_view source) { return Run(source, encode_); }
  std::string decode(std::string_view source) { return Run(source, decode_); }
  // All three positions of that side to `index`; an index below 0 or not below every gear's length
  // only logs "Index is out of range. Index=" and the index.
  void SetEncodeIndex(int index) { SetIndex(encode_, index); }
  void SetDecodeIndex(int index) { SetIndex(decode_, index); }

  // The length of the shortest gear in use.
  size_t ShortestGear() const;

 private:
  using Positions = std::array<size_t, 3>;
  std::string Run(std::string_view source, Positions& at) const;
  void SetIndex(Positions& at, int index) const;

  std::array<std::string_view, 3> gears_;
  Positions encode_{}, decode_{};
};

}  // namespace tabla::Velmora
