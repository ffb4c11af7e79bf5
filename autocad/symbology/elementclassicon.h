// The plug-in's icons as it ships them: one BMP file per icon, named after the icon's number
// ("4076.bmp"), in the "Icons" folder of the install folder (the host product's location, where
// the plug-in sits). The element classes' icons are found by class (ElementClassIconId).
//
// The loaders give a bitmap handle the caller frees with DeleteObject, or null for a class
// without an icon, a missing or unreadable file, or any failure while loading. Nothing is
// reported. AddInstalledIcon puts an icon into an image list with white, the icons' background,
// as the transparent colour. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/imagelist.h"

// The install folder's "Icons" folder; empty when the host product's location is unknown.
CString ElementClassIconFolder();
// The icon's file in `folder`; empty when `folder` is empty.
CString InstalledIconPath(int iconNumber, const CString& folder);
// The class's icon file in `folder`; empty for a class without an icon.
CString ElementClassIconPath(int elementClass, const CString& folder);
HBITMAP LoadInstalledIcon(int iconNumber, const CString& folder);
HBITMAP LoadInstalledIcon(int iconNumber);
// Appends the icon to `list` (created by the caller); a missing or unreadable icon appends a blank
// image instead, so the images that follow keep their indexes. The image's index; -1 when the
// list is null or not created.
int AddInstalledIcon(CImageList* list, int iconNumber);
HBITMAP LoadElementClassIcon(int elementClass, const CString& folder);
HBITMAP LoadElementClassIcon(int elementClass);
