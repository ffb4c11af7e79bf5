// What the side-by-side benchmarks share: running a peer program and reading its output, the
// command line that names the drawings to measure, and the process's page faults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nw::bench {

// Runs the program argv[0] with its arguments and returns what it wrote on standard output
// (empty when it could not be started); `peakKiB`, when given, gets its peak resident memory.
std::string RunProgram(const std::vector<std::string>& argv, long* peakKiB = nullptr);

// The drawings named on the command line: "--large FILE" names a 500,000-entity drawing made by
// make_large_dxf.py in `source`, "--varied FILE COUNT" one of COUNT entities with as many distinct
// symbologies as real drawings have (make_large_dxf.py --varied); either is made on the spot when
// FILE does not exist. With none, the largest corpus drawing.
std::vector<std::string> DrawingsToMeasure(int argc, char** argv, const std::filesystem::path& source);

// The peak resident memory of this process so far.
long PeakResidentKiB();

// The page faults this process has taken so far without reading from disk (all its threads):
// each is a first touch of fresh memory, which on some machines costs as much as the work done.
long MinorFaults();

}  // namespace nw::bench
