// The texts of the Plinko generator's files: sample lists as JSON, way rows, sum tables.
//
//   sample list  {"List":[{"ballID":1,"durationTime":2.5,"shotMachineId":1,...}]}  (enums as integers)
//   way rows     {{1,5,1,12,4},{2,6,2,300,5}}  launch, force, side direction, side strength, seconds
//   Sum/{r}.txt  "{" + the test1..3 rows with "{{"/"}}" collapsed, joined by "," + "}"
//   Sum/sum.txt  local_dataconfig_plinko_way[r] = { id = r, way_table = <Sum/{r}.txt>}  per line
// Way rows and sum files are UTF-8 with a byte order mark.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenes/plinko/plinko_types.h"

namespace tabla::plinko_files {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string SampleListJson(const std::vector<ShotTestDataS>& samples);
// Null when the text is not a sample list.
std::optional<std::vector<ShotTestDataS>> ParseSampleList(const std::string& text);
std::string WayRows(const std::vector<ShotTestDataS>& samples);
// Round half to even, as the engine rounds floats to integers.
int RoundHalfEven(float value);
// Drops samples slower than 15 s or faster than 1 s.
void FilterDuration(std::vector<ShotTestDataS>* samples);
// The sum table of one result from the way-row files' texts (without BOM), in folder order.
std::string SumTable(const std::vector<std::string>& way_rows);
std::string SumLine(int result, const std::string& table);
// A plain file-name component: [A-Za-z0-9_-]+.
bool IsPlainName(const std::string& text);

}  // namespace tabla::plinko_files
