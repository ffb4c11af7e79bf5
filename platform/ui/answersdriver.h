// AnswersFileDriver: the UI driver of `nwhost --answers FILE`, the step language read from a
// file, so a batch run is repeatable.
//
// The file is read and parsed when the driver is made: a missing file or a bad line throws
// (StepSyntaxError names "FILE:LINE"). It then behaves as the scripted driver: when the steps run
// out or one does not fit, what is open is an error (UnexpectedUi) with its text; leftover steps
// are reported by finish().
#pragma once

#include <filesystem>

#include "platform/ui/scripteddriver.h"

namespace nw::ui {

class AnswersFileDriver : public ScriptedDriver {
 public:
  explicit AnswersFileDriver(const std::filesystem::path& file);
};

// The steps of an answers file; throws UiDriverError when it cannot be read, StepSyntaxError for
// a bad line.
std::vector<Step> readAnswersFile(const std::filesystem::path& file);

}  // namespace nw::ui
