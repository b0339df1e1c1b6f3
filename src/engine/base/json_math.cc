/*
 * Turns JSON into math values and back. Array forms are checked and gathered by Numbers before a
 * from_json overload assigns its target, and colour strings go through ParseHexColor, so malformed
 * input throws json::type_error with the target untouched. Quaternions are written as components,
 * so a rotation read from Euler degrees comes back as four numbers.
 */
#include "engine/base/json_math.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

// The numbers of an array of `min` to `max` elements.
std::vector<float> Numbers(const json& j, size_t min, size_t max, const char* what) {
  // Callers index the result up to min - 1 without checking, so this size test must come first;
  // only elements beyond min need a look at size().
  if (!j.is_array() || j.size() < min || j.size() > max)
    throw json::type_error::create(
        302, fmt::format("{} must be an array of {} to {} numbers", what, min, max), &j);
  std::vector<float> out;
  for (const auto& e : j) {
    if (!e.is_number()) throw json::type_error::create(302, fmt::format("{} must hold numbers", what), &j);
    out.push_back(e.get<float>());
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color32 ParseHexColor(const json& j) {
  const std::string text = j.get<std::string>();
  // With 7 or 9 characters every digit has a partner and at most four pairs follow the '#', so
  // text[i + 1] and bytes[b] stay in range.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw json::type_error::create(302, "a colour text must be #RRGGBB or #RRGGBBAA", &j);
  // Alpha starts at 255 so that the six-digit form is opaque: "#FF8000" fills bytes 0 to 2 with
  // 255, 128 and 0.
  std::array<uint8_t, 4> bytes{0, 0, 0, 255};
  for (size_t i = 1, b = 0; i < text.size(); i += 2, ++b) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw json::type_error::create(302, "a colour text must be hexadecimal", &j);
    bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

void from_json(const json& j, Vector2& v) {
  auto n = Numbers(j, 2, 2, "a Vector2");
  v = Vector2(n[0], n[1]);
}

void from_json(const json& j, Vector3& v) {
  auto n = Numbers(j, 2, 3, "a Vector3");
  v = Vector3(n[0], n[1], n.size() > 2 ? n[2] : 0.0f);
}

void from_json(const json& j, Vector4& v) {
  auto n = Numbers(j, 4, 4, "a Vector4");
  v = Vector4(n[0], n[1], n[2], n[3]);
}

void from_json(const json& j, Quaternion& q) {
  auto n = Numbers(j, 3, 4, "a rotation");
  q = n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2]) : Quaternion(n[0], n[1], n[2], n[3]);
}

void from_json(const json& j, Color& c) {
  if (j.is_string()) {
    c = Color(ParseHexColor(j));
    return;
  }
  auto n = Numbers(j, 3, 4, "a colour");
  c = Color(n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f);
}

void from_json(const json& j, Color32& c) {
  if (j.is_string()) {
    c = ParseHexColor(j);
    return;
  }
  // Numeric colours are read as floats into a Color first, so Color32 shares its check for 3 or 4
  // numbers and its default alpha of 1.
  Color f;
  from_json(j, f);
  c = Color32(f);
}

void from_json(const json& j, Rect& r) {
  auto n = Numbers(j, 4, 4, "a Rect");
  r = Rect(n[0], n[1], n[2], n[3]);
}

void to_json(json& j, const Vector2& v) {
  j = json::array({v.x, v.y});
}
void to_json(json& j, const Vector3& v) {
  j = json::array({v.x, v.y, v.z});
}
void to_json(json& j, const Vector4& v) {
  j = json::array({v.x, v.y, v.z, v.w});
}
void to_json(json& j, const Quaternion& q) {
  j = json::array({q.x, q.y, q.z, q.w});
}
void to_json(json& j, const Color& c) {
  j = json::array({c.r, c.g, c.b, c.a});
}
void to_json(json& j, const Rect& r) {
  j = json::array({r.x, r.y, r.width, r.height});
}

}  // namespace engine
