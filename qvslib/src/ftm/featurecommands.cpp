#include "qvslib/src/ftm/featurecommands.h"

#include <cwchar>

namespace {

CString popUpTo(CString& pending, const wchar_t* separator) {
  if (pending.GetLength() <= 1) return CString();
  CString taken;
  const int at = pending.Find(separator);
  if (at < 0) {
    taken = pending;
    pending.Empty();
  } else {
    taken = pending.Left(at);
    pending = pending.Mid(at + static_cast<int>(std::wcslen(separator)));
  }
  return taken;
}

}  // namespace

IFeatureCommands::IFeatureCommands() = default;
IFeatureCommands::~IFeatureCommands() = default;

CString IFeatureCommands::LayerListToLevelList(CString list) { return list; }
CString IFeatureCommands::ColorIndexListToColorList(CString list) { return list; }
CString IFeatureCommands::LinetypeListToLineStyleList(CString list) { return list; }
CString IFeatureCommands::LineWeightListToWeightList(CString list) { return list; }
CString IFeatureCommands::ColorListToColorIndexList(CString list) { return list; }
CString IFeatureCommands::LevelListToLayerList(CString list) { return list; }
CString IFeatureCommands::LineStyleListToLinetypeList(CString list) { return list; }
CString IFeatureCommands::WeightListToLineWeightList(CString list) { return list; }

CString IFeatureCommands::PopNextKeyin() { return popUpTo(pendingKeyins, L";").Trim(); }

CString IFeatureCommands::PopNextLine() { return popUpTo(pendingLines, L"\r\n"); }
