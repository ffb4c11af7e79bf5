// What interactive conform asks of the subsystems above it whose work or windows it uses:
// batch conform's engine (the conform dialog's changes), branding's drawing scale (its Drawing
// Scale command), certification (its Watermark command, and the watermarks' verification when
// it closes), the block previews' picker with its scale (a library block feature's target), the
// drafting tools' command tracker (the ranges dialog's drafting) and the plug-in core's program
// settings (the Feature Table Manager's Settings button). The plug-in core installs the services
// at start-up (autocad/main/subsystemwiring.cpp); unset, a service does nothing. Main thread
// only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/mfc/afxstr.h"

class CWnd;
class FeatureTable;
class ConformDataSet;
struct FeatureSymbology;

struct ConformServices {
  // Applies the data set's targets to the drawing through batch conform's engine, stopping at
  // the first element that fails; true when none failed, with the run's log. Unset: nothing is
  // applied, false with an empty log.
  std::function<bool(ConformDataSet& set, const CString& drawingFile, const std::map<CString, FeatureTable*>& tables,
                     CString& log)>
      applyTargets;
  // Closes the modeless drawing-scale window when it is open.
  std::function<void()> closeDrawingScaleWindow;
  // The drawing-scale dialog, modal over the parent, on the working drawing.
  std::function<void(CWnd* parent)> runDrawingScale;
  // Interactive certification of the current space, with the quick check first.
  std::function<void()> certifyDrawing;
  // Verifies the working drawing's watermarks, neither re-certifying nor updating them.
  std::function<void()> verifyWatermarks;
  // Watches for the end of the record's drafting command from now on, for no feature.
  std::function<void(const FeatureSymbology& record)> armDraftingTracker;
  // Forgets the armed record when its drafting command was never sent.
  std::function<void()> disarmDraftingTracker;
  // The drafting cursor shows the bitmap of that path.
  std::function<void(const CString& bitmapPath)> setDraftingCursor;
  // The Select Block dialog on the library with its scale controls preset from the arguments;
  // true with the chosen block and, read back, the scale after OK with a block. Unset: false.
  std::function<bool(const CString& library, CString& blockName, int& applyScale, double& scaleX, double& scaleY,
                     double& scaleZ)>
      pickLibraryBlockWithScale;
  // The program settings viewer over the server and client folders, modal over the parent.
  std::function<void(const std::wstring& serverDir, const std::wstring& clientDir, CWnd* parent)> showProgramSettings;
};
ConformServices& GetConformServices();
