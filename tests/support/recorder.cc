/*
 * Writes life-cycle callbacks as journal lines and picks lines out by prefix.
 */
#include "support/recorder.h"

namespace tabla::testing {

std::vector<std::string> Journal::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

void Recorder::Note(const std::string& what) {
  // With label a, Awake is recorded as a.Awake.
  if (journal_) journal_->Add(label_ + "." + what);
  if (hook) hook(*this, what);
}

}  // namespace tabla::testing
