// A gallery flow: nwhost driven from the default set-up by an answers file after the
// administrator's login, writing a snapshot of each window it shows and its transcript into a
// folder of its own, for the galleries that keep windows as a person meets them.
//   runFlow(setup, flow, folder)  runs the flow into the (emptied) folder
//   faultLines(transcript)        the `snapshot fault:` lines the pictures' checks reported
//   GalleryFolderLock(folder)     held while a test empties, fills and reads a gallery folder
#pragma once


#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace nwtest {

struct GalleryFlow {
  std::string name;
  std::vector<std::string> args;  // before the drawing
  std::string drawing;            // in in/
  std::string answers;            // after the administrator's login
  std::vector<std::string> windows = {};  // template ids whose pictures the flow must show
  std::string shows = {};            // a piece of the transcript the flow must hold
};

struct GalleryFlowRun {
  std::filesystem::path folder;
  std::string transcript;
  std::string output;
  int exitCode = -1;
};

// A gallery lives in the build tree, where two test runs of one build would empty and fill it at
// once: each gallery test holds this lock for its whole body, so the runs take turns.
inline FileLock lockGallery(const std::filesystem::path& folder) { return FileLock(folder.string() + ".lock"); }

inline GalleryFlowRun runFlow(const DefaultSetup& setup, const GalleryFlow& flow, const std::filesystem::path& folder) {
  GalleryFlowRun run;
  run.folder = folder;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> args{"--snapshots", folder.string(), "--transcript", (folder / "transcript.txt").string()};
  args.insert(args.end(), flow.args.begin(), flow.args.end());
  args.push_back((setup / "in" / flow.drawing).string());
  const RunResult result = setup.host(args, setup.loginAnswers("admin") + flow.answers);
  run.exitCode = result.exitCode;
  run.output = result.out + result.err;
  run.transcript = readText(folder / "transcript.txt");
  return run;
}

inline std::vector<std::string> faultLines(const std::string& transcript) {
  std::vector<std::string> faults;
  std::istringstream lines(transcript);
  const std::string mark = "  snapshot fault: ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(mark, 0) == 0) faults.push_back(line.substr(mark.size()));
  return faults;
}

}  // namespace nwtest
