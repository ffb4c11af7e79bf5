// The Conform dialog's action previews: pictures of what Change, Change All, Delete or Delete
// All would do to the current element, taken before and (for a change) after the chosen
// feature was applied inside an aborted transaction, or in a copy read from disk and thrown
// away, so the drawing is left as it was.
#include <exception>
#include <memory>

#include "autocad/common/acadgfximages.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/previewdrawing.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/feature.h"

namespace {

constexpr int kPreviewSize = 150;
const std::vector<double> kPreviewZooms = {1, 2, 3, 5, 7, 10, 20};

}  // namespace

void AcadConformDialog::ShowActionPreview(bool change, bool wholeGroup) {
  try {
    const Feature* feature = GetSelectedFeature();
    if (change && feature == nullptr) {
      MessageBoxW(GetSafeHwnd(), L"No feature selected.", L"", MB_OK);
      return;
    }
    const SymbologyGroup* group = CurrentGroup();
    const GroupElement* element = CurrentElement();
    if (group == nullptr || element == nullptr) return;
    std::vector<PreviewImagePair> entries;
    CString caption;
    {
      PreviewDrawing drawing(element->file, AcDbDatabase::kForReadAndWriteNoShare);
      if (drawing.database() == nullptr) {
        if (!drawing.isOpenDocument())
          MessageBoxW(GetSafeHwnd(), L"Can not read file :" + element->file, L"Normwright", MB_OK);
        return;
      }
      FeaturePreviewRequest before;
      before.drawingFolder = WithTrailingSeparator(GetPathFolder(element->file));
      before.drawingFileName = GetPathFileName(element->file);
      before.imageFolder = PreviewImageFolder(L"FeaturePreview");
      before.width = kPreviewSize;
      before.height = kPreviewSize;
      const int last = wholeGroup ? group->ElementCount() : m_cursor.elementIndex + 1;
      for (int index = m_cursor.elementIndex; index < last; ++index)
        before.handles.push_back(group->elements[index].handle);
      before.elementHandle = before.handles.front();
      m_previewViews.clear();
      AcadGfxGetEntityGroupImages(drawing.database(), before, kPreviewZooms, m_previewViews);
      PreviewImagePair pair;
      pair.firstImages = before.entityImagePaths;
      // A deletion shows the element and its place without it; a change the element before
      // and after, or twice as it is when no after-image can be made.
      pair.secondImages = change ? before.entityImagePaths : before.backgroundImagePaths;
      caption = L"First image : Element(" + TextOf(group->symbology.elm.cTypeNameA) + L")in file" +
                GetPathFileName(element->file) + L"(" + element->layout + L")\r\n";
      if (change) {
        std::vector<CString> handles = before.handles;
        const CString tableName = GetTableNameById(feature->TableIndex);
        if (ApplyPreviewTarget(drawing.database(), *feature, tableName, !RangesAllowed(), handles) == PreviewApplyResult::Applied) {
          FeaturePreviewRequest after;
          after.drawingFolder = before.drawingFolder;
          after.drawingFileName = before.drawingFileName;
          after.imageFolder = PreviewImageFolder(L"FeaturePreview/Fixed");
          after.width = kPreviewSize;
          after.height = kPreviewSize;
          after.handles = handles;
          after.elementHandle = handles.front();
          AcadGfxGetEntityGroupImages(drawing.database(), after, {}, m_previewViews);
          pair.secondImages = after.entityImagePaths;
          caption += L"Second image : Replaced with \"" + feature->Name + L"\" feature from" + tableName +
                     L" feature table";
        }
      }
      entries.push_back(std::move(pair));
    }
    if (entries.empty()) return;
    m_previewWindow = CSwitchBitmapsDialog::Show(std::move(entries), CSwitchBitmapsDialog::kTimerMs, caption);
  } catch (const std::exception&) {
  }
}
