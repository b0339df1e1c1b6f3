/*
 * Carries the sample tables between processes as text and puts the shares together again. A worker
 * cuts its tables down with OwnShare and sends them through Encode; the coordinator reads them
 * with Decode, joins them in MergeShares and sends the result back the same way. Writer and reader
 * must change together, as fields are known only by their position.
 */
#include "sample_wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <set>
#include <sstream>

namespace tabla::plinkogen {
namespace {

// The field order must match ParseSample. A duration of 1.5 travels as its bit pattern 1069547520,
// so no rounding can make the processes differ.
std::string Line(const ShotTestDataS& s) {
  return fmt::format("{} {} {} {} {} {} {} {} {} {} {}\n", s.ballID, std::bit_cast<uint32_t>(s.durationTime),
                     s.shotMachineId, s.shotForce, static_cast<int>(s.efForceDir), s.efForceStrength, s.contactTimes,
                     static_cast<int>(s.resultType), s.dataId, s.landing_step, s.shot_sequence);
}

// False only when the stream ends with nothing read: an empty line counts as a line, and so does a
// last one without a newline.
bool ReadLine(FILE* in, std::string* out) {
  out->clear();
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') out->push_back(static_cast<char>(c));
  return c != EOF || !out->empty();
}

bool ParseSample(const std::string& line, ShotTestDataS* s) {
  std::istringstream in(line);
  uint32_t bits = 0;
  int dir = 0, result = 0;
  in >> s->ballID >> bits >> s->shotMachineId >> s->shotForce >> dir >> s->efForceStrength >> s->contactTimes >>
      result >> s->dataId >> s->landing_step >> s->shot_sequence;
  // A missing or unreadable field leaves the stream failed for the rest, so one check covers all
  // the fields.
  if (!in) return false;
  s->durationTime = std::bit_cast<float>(bits);
  s->efForceDir = static_cast<PlinkoBallGame::ForceDir>(dir);
  s->resultType = static_cast<PlinkoBallGame::RewardResultType>(result);
  return true;
}

bool ReadSamples(FILE* in, long count, PlinkoBatchHooks::SampleList* out) {
  std::string line;
  for (long i = 0; i < count; ++i) {
    ShotTestDataS s;
    if (!ReadLine(in, &line) || !ParseSample(line, &s)) return false;
    out->push_back(s);
  }
  return true;
}

// Step 120 with shot 9 comes before step 121 with shot 3; within step 120, shot 4 comes before
// shot 9.
bool Earlier(const ShotTestDataS& a, const ShotTestDataS& b) {
  return a.landing_step != b.landing_step ? a.landing_step < b.landing_step : a.shot_sequence < b.shot_sequence;
}

}  // namespace

std::string Encode(const MergeMessage& m) {
  std::string out = fmt::format("MERGE {}\n", m.final ? 1 : 0);
  for (const auto& [key, list] : m.table) {
    out += fmt::format("K {} {}\n", key, list.size());
    for (const auto& s : list) out += Line(s);
  }
  out += fmt::format("E {}\n", m.errors.size());
  for (const auto& s : m.errors) out += Line(s);
  return out + "END\n";
}

std::optional<MergeMessage> Decode(FILE* in) {
  std::string line;
  if (!ReadLine(in, &line)) return std::nullopt;
  MergeMessage m;
  int final = 0;
  if (std::sscanf(line.c_str(), "MERGE %d", &final) != 1) return std::nullopt;
  m.final = final != 0;
  for (;;) {
    if (!ReadLine(in, &line)) return std::nullopt;
    // Only END completes a message, so a stream cut off earlier gives null and not a partial
    // table.
    if (line == "END") return m;
    int key = 0;
    long count = 0;
    if (std::sscanf(line.c_str(), "K %d %ld", &key, &count) == 2) {
      if (!ReadSamples(in, count, &m.table[key])) return std::nullopt;
    } else if (std::sscanf(line.c_str(), "E %ld", &count) == 1) {
      if (!ReadSamples(in, count, &m.errors)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
}

MergeMessage OwnShare(const MergeMessage& all, int worker, int workers) {
  MergeMessage out;
  out.final = all.final;
  // The same rule by which RunWorker picks its shots: with 4 workers, sequence 10 belongs to
  // worker 2.
  auto mine = [&](const ShotTestDataS& s) { return s.shot_sequence % workers == worker; };
  for (const auto& [key, list] : all.table) {
    // The key is created even when none of its samples are this worker's; MergeShares drops lists
    // that stay empty.
    auto& to = out.table[key];
    std::copy_if(list.begin(), list.end(), std::back_inserter(to), mine);
  }
  std::copy_if(all.errors.begin(), all.errors.end(), std::back_inserter(out.errors), mine);
  return out;
}

MergeMessage MergeShares(const std::vector<MergeMessage>& shares) {
  MergeMessage out;
  for (const auto& share : shares) {
    out.final = out.final || share.final;
    for (const auto& [key, list] : share.table) out.table[key].insert(out.table[key].end(), list.begin(), list.end());
    out.errors.insert(out.errors.end(), share.errors.begin(), share.errors.end());
  }
  // The lists were joined worker by worker, so they need sorting to get back into landing order.
  for (auto& [key, list] : out.table) std::stable_sort(list.begin(), list.end(), Earlier);
  std::stable_sort(out.errors.begin(), out.errors.end(), Earlier);
  std::set<std::string> keys;
  // This has to follow the sort, so that the sample kept for a key is the earliest over all the
  // shares.
  std::erase_if(out.errors, [&](const ShotTestDataS& s) { return !keys.insert(s.GetKey()).second; });
  for (auto it = out.table.begin(); it != out.table.end();) it = it->second.empty() ? out.table.erase(it) : ++it;
  return out;
}

}  // namespace tabla::plinkogen
