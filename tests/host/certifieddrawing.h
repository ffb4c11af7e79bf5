// A certified drawing of the default set-up, for the end-to-end tests that show, change or
// verify a certification: the administrator certifies a drawing of one line with the watermark
// command.
//   CertifiedDrawing(setup)   the drawing, saved as WORK/out/certified/plan.dxf
//   WatermarkHandle(drawing)  the handle of the drawing's watermark entity, as ezdxf reads it
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace nwtest {

// A drawing of one line on layer 0 (the demo standard's "Lines on 0"), certified by the
// administrator with the watermark command and saved into out/certified/. The quick check runs
// over the table chosen in the Feature Table Manager; the drawing has no marker cell, so the
// certification block is inserted where the administrator points, at the default scale and
// rotation. Returns the saved drawing.
inline std::filesystem::path CertifiedDrawing(const DefaultSetup& setup) {
  const std::filesystem::path drawing = setup.newDrawing("plan.dxf");
  const std::string answers = setup.loginAnswers("admin") +
                              "prompt \"\"\n"  // LINE ends
                              "window 4003\nclick IDOK\n"
                              "msgbox ok \"Settings conformance : 100.00% (required 100.00).\"\n"
                              "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n";
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "LINE 0,0 10,0", "-c",
                               "_watermark Create", "--save-as", (setup / "out/certified").string()},
                              answers);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return setup / "out/certified/plan.dxf";
}

// The handle of the drawing's watermark entity, as ezdxf reads it.
inline std::string WatermarkHandle(const std::filesystem::path& drawing) {
  std::istringstream lines(dxfEntities(drawing).out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" ZOROZARIDERADOR ") != std::string::npos) return line.substr(0, line.find(' '));
  ADD_FAILURE() << "no watermark in " << drawing;
  return {};
}

}  // namespace nwtest
