#include "platform/native/text_object.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device/link_text.h"

namespace tabla {
namespace {

using nlohmann::json;

// Collects the pairs of a flat object; refuses nesting.
class FlatSax : public nlohmann::json_sax<json> {
 public:
  explicit FlatSax(TextObject* out) : out_(out) {}

  bool null() override {
    if (depth_ == 0) {
      out_->is_null = true;
      top_ = true;
      return true;
    }
    return Value(std::nullopt);
  }
  bool boolean(bool v) override { return Value(std::string(v ? "true" : "false")); }
  bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
  bool number_float(number_float_t, const string_t& s) override { return Value(s); }
  bool string(string_t& v) override { return Value(v); }
  bool binary(binary_t&) override { return Fail("a binary value"); }
  bool start_object(std::size_t) override {
    if (depth_ > 0) return Fail(fmt::format("the value of \"{}\" is an object, not a text", key_));
    if (top_) return Fail("a value follows the top-level value");
    ++depth_;
    top_ = true;
    return true;
  }
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return Fail("the text is a list, not an object");
    return Fail(fmt::format("the value of \"{}\" is a list, not a text", key_));
  }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    (void)e;
    error_ = fmt::format("not valid JSON (parsing stopped at byte {})", position);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  bool Value(std::optional<std::string> v) {
    if (depth_ == 0) return Fail("the text is not a JSON object");
    for (auto& p : out_->pairs) {
      if (p.first != key_) continue;
      if (v) {
        p.second = std::move(*v);
      } else {
        out_->pairs.erase(
            std::find_if(out_->pairs.begin(), out_->pairs.end(), [&](auto& q) { return q.first == key_; }));
      }
      return true;
    }
    if (v) out_->pairs.emplace_back(key_, std::move(*v));
    return true;
  }
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  TextObject* out_;
  int depth_ = 0;
  bool top_ = false;
  std::string key_;
  std::string error_;
};

// A JSON string; bytes that are not valid UTF-8 become U+FFFD, as the JSON writer's replace mode does.
void WriteString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* kShort[] = {"\\b", "\\t", "\\n", "", "\\f", "\\r"};
      if (c >= 8 && c <= 13 && c != 11) {
        out += kShort[c - 8];
      } else {
        out += fmt::format("\\u{:04x}", c);
      }
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Copy a well-formed UTF-8 sequence; replace anything else.
      uint32_t cp = 0;
      const size_t n = engine::DecodeUtf8(text, i, &cp);
      if (n > 0) {
        out.append(text.substr(i, n));
        i += n - 1;
      } else {
        out += "\xEF\xBF\xBD";
      }
    }
  }
  out += '"';
}

void WriteValue(std::string& out, const NativeEventValue& v) {
  std::visit(
      [&out](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          out += std::to_string(x);
        } else if constexpr (std::is_same_v<T, float>) {
          out += std::isfinite(x) ? FloatJsonText(x) : "null";
        } else if constexpr (std::is_same_v<T, double>) {
          out += json(x).dump();
        } else {
          WriteString(out, x);
        }
      },
      v);
}

}  // namespace

const std::string* TextObject::Find(std::string_view key) const {
  for (const auto& p : pairs)
    if (p.first == key) return &p.second;
  return nullptr;
}

TextObject ParseTextObject(std::string_view text) {
  TextObject out;
  FlatSax sax(&out);
  bool ok = json::sax_parse(text.begin(), text.end(), &sax);
  if (!ok) throw TextObjectError(sax.error().empty() ? "not a JSON object of texts" : sax.error());
  return out;
}

std::string WriteEventMap(const NativeEventArgs& map) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += ',';
    first = false;
    WriteString(out, key);
    out += ':';
    WriteValue(out, value);
  }
  return out + "}";
}

std::string WriteEventValue(const NativeEventValue& value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

std::string FloatJsonText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace tabla
