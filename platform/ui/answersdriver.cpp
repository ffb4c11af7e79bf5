#include "platform/ui/answersdriver.h"

#include <fstream>
#include <sstream>

namespace nw::ui {

std::vector<Step> readAnswersFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UiDriverError("cannot read the answers file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw UiDriverError("cannot read the answers file " + file.string());
  return parseSteps(text.str(), file.string());
}

AnswersFileDriver::AnswersFileDriver(const std::filesystem::path& file) : ScriptedDriver(readAnswersFile(file)) {}

}  // namespace nw::ui
