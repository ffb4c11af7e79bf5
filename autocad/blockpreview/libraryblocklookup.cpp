/*
 * Runs the modal block dialog on a library whose name has first been resolved to a path. Both
 * entry points build a fresh dialog and share one helper; the scale variant presets the dialog
 * before the run and copies its values back afterwards.
 */
#include "autocad/blockpreview/libraryblocklookup.h"

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/common/blocklibrarypath.h"

namespace {

bool RunPicker(AcadSelectBlockDlg& dialog, const CString& libraryName, CString& blockName) {
  CString path;
  if (!ResolveBlockLibraryPath(libraryName, path)) return false;
  dialog.SetLibrary(path, 0);
  if (dialog.DoModal() != IDOK || dialog.selectedBlock.IsEmpty()) return false;
  blockName = dialog.selectedBlock;
  return true;
}

}  // namespace

bool PickLibraryBlock(const CString& libraryName, CString& blockName) {
  AcadSelectBlockDlg dialog(nullptr);
  return RunPicker(dialog, libraryName, blockName);
}

bool PickLibraryBlockWithScale(const CString& libraryName, CString& blockName, int& applyScale, double& scaleX,
                               double& scaleY, double& scaleZ) {
  AcadSelectBlockDlg dialog(nullptr);
  dialog.showScale = 1;
  dialog.applyScale = applyScale;
  dialog.scaleX = scaleX;
  dialog.scaleY = scaleY;
  dialog.scaleZ = scaleZ;
  // Leaving here on a failed run keeps all four scale arguments as the caller passed them.
  if (!RunPicker(dialog, libraryName, blockName)) return false;
  // A non-zero dialog value comes back as 1.
  applyScale = dialog.applyScale ? 1 : 0;
  scaleX = dialog.scaleX;
  scaleY = dialog.scaleY;
  scaleZ = dialog.scaleZ;
  return true;
}
