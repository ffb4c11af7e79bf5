#include "tools/sheetpull/runstate.h"

namespace nw::sheetpull {

void AdvanceProgress(RunState& state) {
  const int touched = ++state.FilesTouched;
  if (touched > 90) state.ProgressStep = 100 / touched;
  const int step = state.ProgressStep;
  if (state.ProgressPercent < 100 - step) state.ProgressPercent += step;
}

}  // namespace nw::sheetpull
