#include "autocad/symbology/elementclassicon.h"

#include "autocad/common/acadgfxhost.h"
#include "qvslib/src/ftm/elementclass.h"

CString ElementClassIconFolder() {
  const CString location = AcadGfxGetProductLocation();
  if (location.IsEmpty()) return {};
  CString folder = location;
  folder.TrimRight(L'/');
  folder.TrimRight(L'\\');
  return folder + L"/Icons";
}

CString InstalledIconPath(int iconNumber, const CString& folder) {
  if (folder.IsEmpty()) return {};
  CString path;
  path.Format(L"%s/%d.bmp", folder.GetString(), iconNumber);
  return path;
}

CString ElementClassIconPath(int elementClass, const CString& folder) {
  const int icon = ElementClassIconId(elementClass);
  return icon == 0 ? CString() : InstalledIconPath(icon, folder);
}

namespace {

HBITMAP LoadIconFile(const CString& path) {
  try {
    if (path.IsEmpty()) return nullptr;
    return LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

HBITMAP LoadInstalledIcon(int iconNumber, const CString& folder) {
  return LoadIconFile(InstalledIconPath(iconNumber, folder));
}

HBITMAP LoadInstalledIcon(int iconNumber) { return LoadInstalledIcon(iconNumber, ElementClassIconFolder()); }

int AddInstalledIcon(CImageList* list, int iconNumber) {
  if (list == nullptr || list->GetSafeHandle() == nullptr) return -1;
  CBitmap icon;
  icon.Attach(LoadInstalledIcon(iconNumber));
  const int added = list->Add(&icon, RGB(255, 255, 255));
  if (added >= 0) return added;
  const int blank = list->GetImageCount();
  return list->SetImageCount(static_cast<UINT>(blank) + 1) ? blank : -1;
}

HBITMAP LoadElementClassIcon(int elementClass, const CString& folder) {
  return LoadIconFile(ElementClassIconPath(elementClass, folder));
}

HBITMAP LoadElementClassIcon(int elementClass) { return LoadElementClassIcon(elementClass, ElementClassIconFolder()); }
