// One Dictprint run: reads the configuration and every dictionary it names, writes the HTML
// report and (unless the configuration names one) "style.css" beside it, each whole or not at
// all (a report that cannot be written leaves the one that was there), and returns the exit
// code. Each failure prints one message on `messages` and returns a negative code; fewer than
// two arguments do nothing and return 0.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace nw::dictprint {

// `args` are the arguments after the program name: the configuration path and the mode
// (1 = AutoCAD vocabulary). `now` is the report's date.
int RunDictprint(const std::vector<std::string>& args, std::FILE* messages, std::time_t now);

}  // namespace nw::dictprint
