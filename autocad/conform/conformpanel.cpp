// The Conform dialog's preview panel (the current element as it is and with the selected
// suggestion applied, both thrown away again) and the result previews shown after Change and
// Delete of an element in an xref drawing, read back from the saved drawing.
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "autocad/common/acadgfximages.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/previewdrawing.h"
#include "platform/cad/acedads.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/feature.h"

namespace {

const std::vector<double> kPanelZooms = {1.1};
const std::vector<double> kResultZooms = {1, 2, 3, 5, 7, 10, 20};
// The whole layout, framed on its extents.
const std::vector<double> kLayoutZooms = {1};
constexpr int kResultImageSide = 270;
// The preview window blinks between its two image lists.
constexpr int kResultBlink = 1;

// A description as the panel's multi-line edits show it: one property a line.
CString PanelLines(CString text) {
  text.Replace(L", ", L"\r\n");
  text.Replace(L";", L"\r\n");
  return text;
}

FeaturePreviewRequest RequestFor(const GroupElement& element, const CString& handle, int side,
                                 const CString& imageSubFolder) {
  FeaturePreviewRequest request;
  request.drawingFolder = WithTrailingSeparator(GetPathFolder(element.file));
  request.drawingFileName = GetPathFileName(element.file);
  request.imageFolder = PreviewImageFolder(imageSubFolder);
  request.width = side;
  request.height = side;
  request.elementHandle = handle;
  request.handles.push_back(handle);
  return request;
}

// Shows the bitmap file in the dialog's picture static (none for an empty path or a file that
// does not load) and frees the bitmap it replaces.
void SetPanelBitmap(CWnd& dialog, int id, const CString& path) {
  HBITMAP bitmap =
      path.IsEmpty() ? nullptr : LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  const auto previous = reinterpret_cast<HBITMAP>(
      dialog.SendDlgItemMessage(id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  if (previous != nullptr && previous != bitmap) DeleteObject(previous);
}

CString FirstOf(const std::vector<CString>& paths) { return paths.empty() ? CString() : paths.front(); }

// The images of an xref element read back from its saved drawing: after a change its views at
// the result zooms against their backgrounds; after a deletion the layout it left (the element
// is gone). Empty when the drawing cannot be read.
PreviewImagePair ResultImages(const GroupElement& element, bool deleted, std::vector<nw::render::ViewCamera>& views) {
  PreviewImagePair result;
  PreviewDrawing drawing(element.file, AcDbDatabase::kForReadAndReadShare);
  if (drawing.database() == nullptr) return result;
  FeaturePreviewRequest request = RequestFor(element, element.handle, kResultImageSide, L"FeaturePreview");
  views.clear();
  if (deleted) {
    request.layoutName = element.layout;
    AcadGfxGetLayoutImages(drawing.database(), request, kLayoutZooms, views);
    result.firstImages = request.entityImagePaths;
    result.secondImages = request.entityImagePaths;
  } else {
    AcadGfxGetEntityImages(drawing.database(), request, kResultZooms, views);
    result.firstImages = request.entityImagePaths;
    result.secondImages = request.backgroundImagePaths;
  }
  return result;
}

// The result images under the caption in the one preview window; nothing without images.
void ShowResultImages(PreviewImagePair images, const CString& caption, CSwitchBitmapsDialog*& window) {
  if (images.firstImages.empty()) return;
  window = CSwitchBitmapsDialog::Show({std::move(images)}, kResultBlink, caption);
}

}  // namespace

void AcadConformDialog::ClearPreviewPanel() {
  try {
    if (GetSafeHwnd() == nullptr) return;
    SetDlgItemText(kExistingInfo, L"");
    SetDlgItemText(kReplacementInfo, L"");
    SetPanelBitmap(*this, kExistingBitmap, CString());
    SetPanelBitmap(*this, kReplacementBitmap, CString());
  } catch (const std::exception&) {
  }
}

void AcadConformDialog::ShowInteractivePreview() {
  try {
    if (!m_showPreview || GetSafeHwnd() == nullptr) return;
    const Feature* feature = GetSelectedFeature();
    if (feature == nullptr) {
      MessageBoxW(GetSafeHwnd(), L"No feature selected.", L"", MB_OK);
      return;
    }
    const SymbologyGroup* group = CurrentGroup();
    const GroupElement* element = CurrentElement();
    if (group == nullptr || element == nullptr) return;
    RECT picture{};
    if (CWnd* existing = GetDlgItem(kExistingBitmap)) existing->GetWindowRect(&picture);
    const int side = std::min(picture.bottom - picture.top, picture.right - picture.left) + 1;

    PreviewDrawing drawing(element->file, AcDbDatabase::kForReadAndReadShare);
    if (drawing.database() == nullptr) {
      if (!drawing.isOpenDocument())
        MessageBoxW(GetSafeHwnd(), L"Can not read file :" + element->file, L"Normwright", MB_OK);
      return;
    }
    FeaturePreviewRequest before = RequestFor(*element, element->handle, side, L"FeaturePreview");
    Feature existing;
    existing.SetSymbology(group->symbology);
    m_previewViews.clear();
    AcadGfxGetDetachedEntityImages(drawing.database(), before, kPanelZooms, m_previewViews, false);
    SetPanelBitmap(*this, kExistingBitmap, FirstOf(before.entityImagePaths));
    SetDlgItemText(kExistingInfo, PanelLines(existing.GetDescription(true)));

    std::vector<CString> handles = before.handles;
    const PreviewApplyResult applied =
        ApplyPreviewTarget(drawing.database(), *feature, GetTableNameById(feature->TableIndex), true, handles);
    if (applied == PreviewApplyResult::EntityNotOpened) return;
    if (applied == PreviewApplyResult::Applied) {
      // No zoom steps: the views of the existing image are reused, so both show the same field.
      FeaturePreviewRequest after = RequestFor(*element, handles.front(), side, L"FeaturePreview/Fixed");
      AcadGfxGetDetachedEntityImages(drawing.database(), after, {}, m_previewViews, false);
      SetPanelBitmap(*this, kReplacementBitmap, FirstOf(after.entityImagePaths));
    } else {
      SetPanelBitmap(*this, kReplacementBitmap, CString());
    }
    SetDlgItemText(kReplacementInfo, PanelLines(feature->GetDescription(true)));
  } catch (const std::exception&) {
    acutPrintf(L"OnInteractivePreview #3\r\n");
  }
}

void AcadConformDialog::ShowChangeResultPreview() {
  try {
    const SymbologyGroup* group = CurrentGroup();
    const GroupElement* element = CurrentElement();
    if (group == nullptr || element == nullptr) return;
    const CString caption = L"First image : Element(" + TextOf(group->symbology.elm.cTypeNameA) + L") " + L"in file" +
                            GetPathFileName(element->file) + L"(" + element->layout + L")\r\n";
    ShowResultImages(ResultImages(*element, false, m_previewViews), caption, m_previewWindow);
  } catch (const std::exception&) {
  }
}

void AcadConformDialog::ShowDeleteResultPreview() {
  try {
    const SymbologyGroup* group = CurrentGroup();
    const GroupElement* element = CurrentElement();
    if (group == nullptr || element == nullptr) return;
    const CString caption = L"First image : Element(" + TextOf(group->symbology.elm.cTypeNameA) + L")" + L"in file" +
                            GetPathFileName(element->file) + L"(" + element->handle + L")\r\n";
    ShowResultImages(ResultImages(*element, true, m_previewViews), caption, m_previewWindow);
  } catch (const std::exception&) {
  }
}
