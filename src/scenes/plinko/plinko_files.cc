/*
 * Turns shot samples into text and back, and prepares lists for export. JSON keeps the sample's
 * stored fields and can be read again by ParseSampleList, while WayRows gives compact rows that
 * SumTable joins and SumLine wraps as one entry per result. The functions share no state;
 * FilterDuration is the one that changes its argument.
 */
#include "scenes/plinko/plinko_files.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/base/number_text.h"

namespace tabla::plinko_files {

std::string SampleListJson(const std::vector<ShotTestDataS>& samples) {
  std::string out = "{\"List\":[";
  for (size_t i = 0; i < samples.size(); ++i) {
    const ShotTestDataS& s = samples[i];
    if (i) out += ",";
    // The names must match those in ParseSampleList, which silently reads a missing field as 0.
    // Enums are written as their integer values.
    out += fmt::format(
        "{{\"ballID\":{},\"durationTime\":{},\"shotMachineId\":{},\"shotForce\":{},\"efForceDir\":{},"
        "\"efForceStrength\":{},\"contactTimes\":{},\"resultType\":{},\"dataId\":{}}}",
        s.ballID, FloatText(s.durationTime), s.shotMachineId, s.shotForce, static_cast<int>(s.efForceDir),
        s.efForceStrength, s.contactTimes, static_cast<int>(s.resultType), s.dataId);
  }
  return out + "]}";
}

std::optional<std::vector<ShotTestDataS>> ParseSampleList(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("List") || !json["List"].is_array())
    return std::nullopt;
  std::vector<ShotTestDataS> out;
  try {
    for (const auto& e : json["List"]) {
      ShotTestDataS s;
      s.ballID = e.value("ballID", 0);
      s.durationTime = e.value("durationTime", 0.0f);
      s.shotMachineId = e.value("shotMachineId", 0);
      s.shotForce = e.value("shotForce", 0);
      s.efForceDir = static_cast<PlinkoBallGame::ForceDir>(e.value("efForceDir", 0));
      s.efForceStrength = e.value("efForceStrength", 0);
      s.contactTimes = e.value("contactTimes", 0);
      s.resultType = static_cast<PlinkoBallGame::RewardResultType>(e.value("resultType", 0));
      s.dataId = e.value("dataId", 0);
      out.push_back(s);
    }
  } catch (const nlohmann::json::exception&) {
    // A field of the wrong type rejects the whole list, so callers never get part of one.
    return std::nullopt;
  }
  return out;
}

int RoundHalfEven(float value) {
  double floor = std::floor(static_cast<double>(value));
  double rest = static_cast<double>(value) - floor;
  long n = static_cast<long>(floor);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Comparing with != 0 also covers
  // negative odd numbers, whose remainder is -1, so -2.5 gives -2.
  if (rest > 0.5 || (rest == 0.5 && (n % 2 != 0))) ++n;
  return static_cast<int>(n);
}

std::string WayRows(const std::vector<ShotTestDataS>& samples) {
  std::string out = "{";
  for (size_t i = 0; i < samples.size(); ++i) {
    const ShotTestDataS& s = samples[i];
    if (i) out += ",";
    // Doubled braces print one brace. Launch 1, force 5, side value 1, strength 3 and duration 4.6
    // give {1,5,1,3,5}.
    out += fmt::format("{{{},{},{},{},{}}}", s.shotMachineId, s.shotForce, static_cast<int>(s.efForceDir),
                       s.efForceStrength, RoundHalfEven(s.durationTime));
  }
  return out + "}";
}

void FilterDuration(std::vector<ShotTestDataS>* samples) {
  // Walks backwards so that erasing does not shift entries still to be visited. Durations of
  // exactly 1 and 15 stay.
  for (size_t i = samples->size(); i-- > 0;) {
    float d = (*samples)[i].durationTime;
    if (d > 15 || d < 1) samples->erase(samples->begin() + static_cast<long>(i));
  }
}

namespace {
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}
}  // namespace

std::string SumTable(const std::vector<std::string>& way_rows) {
  std::string joined;
  for (size_t i = 0; i < way_rows.size(); ++i) {
    if (i) joined += ",";
    // Strips each piece's outer braces: "{{1,5}}" and "{{2,6}}" become "{1,5}" and "{2,6}", and
    // the result is "{{1,5},{2,6}}".
    joined += ReplaceAll(ReplaceAll(way_rows[i], "{{", "{"), "}}", "}");
  }
  return "{" + joined + "}";
}

std::string SumLine(int result, const std::string& table) {
  return fmt::format("local_dataconfig_plinko_way[{}] = {{ id = {}, way_table = {}}}\n", result, result, table);
}

bool IsPlainName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace tabla::plinko_files
