// IFeatureCommands: what the feature model needs of the CAD host to read and write a feature's
// keyin text — the commands mapping, the translation of symbology between the standard's
// vocabulary (level, colour, weight, line style) and the host's (layer, colour index, lineweight,
// linetype), the keyin list that keyin walks consume, and whether the logged-in user is an
// administrator (who is told of values the mapping cannot translate).
//
// The plug-in's host operations (IFeatureCommands, autocad/common/commands.h) implement it, and the
// plug-in provides DefaultFeatureCommands, the object a feature binds to when it has none. Without
// a mapping object every look-up finds nothing. Main thread only.
#pragma once

#include <memory>

#include "platform/mfc/afx.h"
#include "qvslib/src/base/commandsmapping.h"

class IFeatureCommands {
 public:
  IFeatureCommands();
  virtual ~IFeatureCommands();
  IFeatureCommands(const IFeatureCommands&) = delete;
  IFeatureCommands& operator=(const IFeatureCommands&) = delete;

  // Single values between the two vocabularies.
  virtual CString LevelToLayer(CString level) = 0;
  virtual int WeightToLineWeight(CString weight) = 0;
  virtual int ColorToColorIndex(CString color) = 0;
  virtual CString LineStyleToLinetype(CString lineStyle) = 0;
  virtual CString LineWeightToWeight(CString lineWeight) = 0;
  virtual CString ColorIndexToColor(CString colorIndex) = 0;
  virtual CString LinetypeToLineStyle(CString linetype) = 0;

  // Comma lists between the two vocabularies; these give the list unchanged.
  virtual CString LayerListToLevelList(CString list);
  virtual CString ColorIndexListToColorList(CString list);
  virtual CString LinetypeListToLineStyleList(CString list);
  virtual CString LineWeightListToWeightList(CString list);
  virtual CString ColorListToColorIndexList(CString list);
  virtual CString LevelListToLayerList(CString list);
  virtual CString LineStyleListToLinetypeList(CString list);
  virtual CString WeightListToLineWeightList(CString list);

  virtual bool UserIsAdministrator() const = 0;

  // The next ";"-separated key-in of pendingKeyins, trimmed; empty when one character or less
  // is pending (that character stays).
  CString PopNextKeyin();
  // The next CR LF-separated line of pendingLines, untrimmed; same rule.
  CString PopNextLine();

  CString keyinList;
  CString pendingKeyins;
  CString lineText;
  CString pendingLines;
  std::unique_ptr<ICommandsMapping> mapping;
};

// The plug-in's host operations object (provided by the plug-in).
IFeatureCommands& DefaultFeatureCommands();
