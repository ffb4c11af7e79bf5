// PerClass: what a walk decides of an entity's class, decided once per class, for walks that ask
// it of every entity (a space holds a few dozen classes at most, looked up in the order met).
// The decision must depend on the class alone. Main thread only, like the walks.
#pragma once

#include <utility>
#include <vector>

class AcRxClass;

template <class Verdict>
class PerClass {
 public:
  // The verdict on `cls`, `decide(cls)` asked only the first time.
  template <class Decide>
  Verdict Of(const AcRxClass* cls, Decide&& decide) {
    for (const auto& [known, verdict] : known_)
      if (known == cls) return verdict;
    return known_.emplace_back(cls, decide(cls)).second;
  }

 private:
  std::vector<std::pair<const AcRxClass*, Verdict>> known_;
};
