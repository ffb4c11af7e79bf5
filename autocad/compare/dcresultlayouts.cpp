// CDcResultDlg's "Layouts" page: the layout lists, stepping through the differing elements of a
// common layout with their description and DXF data, and the group view drawing.
#include "autocad/compare/dcresultdlg.h"

#include "autocad/branding/dcentitydata.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/compare/dcclone.h"
#include "autocad/compare/dcresultdlgparts.h"
#include "autocad/compare/dcselectcolorsdlg.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/reports/dcdocumentview.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/dbapserv.h"

namespace {

// Makes the drawing's document current with its database as the working database, and puts
// back what was current when it goes.
class DocumentFocus {
 public:
  explicit DocumentFocus(AcApDocument* document)
      : previousDocument_(acDocManager->curDocument()),
        previousDatabase_(acdbHostApplicationServices()->workingDatabase()) {
    acDocManager->activateDocument(document);
    acdbHostApplicationServices()->setWorkingDatabase(document->database());
  }
  ~DocumentFocus() {
    acdbHostApplicationServices()->setWorkingDatabase(previousDatabase_);
    if (previousDocument_ != nullptr) acDocManager->activateDocument(previousDocument_);
  }
  DocumentFocus(const DocumentFocus&) = delete;
  DocumentFocus& operator=(const DocumentFocus&) = delete;

 private:
  AcApDocument* previousDocument_;
  AcDbDatabase* previousDatabase_;
};

CString PointText(const AcGePoint3d& point) {
  CString text;
  text.Format(L"%f,%f,%f", point.x, point.y, point.z);
  return text;
}

}  // namespace

using dcresult::MainFrameMessage;

void CDcResultDlg::ShowGroupViewDrawing() {
  auto* layouts = dynamic_cast<CComboBox*>(GetDlgItem(kLayoutList));
  if (layouts == nullptr) return;
  if (GetLayoutCategory() != 0) {
    MainFrameMessage(L"This option is available only for layouts common to both drawings.", MB_OK | MB_ICONWARNING);
    return;
  }
  CDcSelectColorsDlg colours(nullptr);
  if (colours.DoModal() != IDOK) return;
  DcGroupViewSettings() = GetDcColorSettings();
  const DcColorSettings& settings = DcGroupViewSettings();
  std::wstring name;
  if (!engine_ || layouts->GetLBText(layouts->GetCurSel(), name) < 0) return;
  const auto comparison = engine_->layoutComparisons.find(CString(name.c_str()));
  AcApDocument* one = AcadGfxGetDocument(engine_->drawingOne.fileName);
  AcApDocument* two = AcadGfxGetDocument(engine_->drawingTwo.fileName);
  if (comparison == engine_->layoutComparisons.end() || one == nullptr || two == nullptr || !ComNewDrawing()) return;
  AcApDocument* view = acDocManager->curDocument();
  if (view == nullptr) return;
  acadgfx::DocumentLock lock(view->database());
  if (!lock.granted() || AcadGfxGetModelSpaceId(view->database()).isNull()) return;
  if (acDocManager->setCurDocument(one) != Acad::eOk) return;
  highlighter_.Clear();
  const DcLayoutComparison& elements = comparison->second;
  auto copy = [&](AcApDocument* from, const std::vector<CString>& handles, COLORREF colour) {
    std::vector<AcDbObjectId> ids;
    for (const CString& handle : handles) {
      if (AcDbEntity* entity = AcadGfxOpenEntityByHandle(from->database(), handle, AcDb::kForRead)) {
        ids.push_back(entity->objectId());
        entity->close();
      }
    }
    if (!ids.empty()) DcCloneColoured(from->database(), view->database(), ids, colour);
  };
  auto firsts = [](const std::vector<std::pair<CString, CString>>& pairs) {
    std::vector<CString> handles;
    for (const auto& pair : pairs) handles.push_back(pair.first);
    return handles;
  };
  if (settings.showOneOnly) copy(one, elements.onlyInOne, settings.oneOnlyColour);
  if (settings.showDifferent) copy(one, firsts(elements.different), settings.differentColour);
  if (settings.showIdentical) copy(one, firsts(elements.identical), settings.identicalColour);
  if (settings.showTwoOnly) copy(two, elements.onlyInTwo, settings.twoOnlyColour);
  acDocManager->setCurDocument(view);
  acedCommandS(RTSTR, L"_regenall", RTNONE);
  ComZoomExtents();
}

// Layouts page.

int CDcResultDlg::GetLayoutCategory() const {
  const auto* categories = dynamic_cast<const CComboBox*>(GetDlgItem(kLayoutCategory));
  return categories != nullptr ? categories->GetCurSel() : 0;
}

void CDcResultDlg::OnLayoutCategoryChange() {
  try {
    highlighter_.Clear();
    switch (GetLayoutCategory()) {
      case 0: FillCommonLayouts(); break;
      case 1: FillLayoutsOnlyInOne(); break;
      case 2: FillLayoutsOnlyInTwo(); break;
      default: break;
    }
  } catch (...) {
  }
}

void CDcResultDlg::FillCommonLayouts() {
  if (engine_) FillLayoutList(DcCommonLayoutNames(*engine_));
}

void CDcResultDlg::FillLayoutsOnlyInOne() {
  if (engine_) FillLayoutList(engine_->onlyInOne.layouts);
}

void CDcResultDlg::FillLayoutsOnlyInTwo() {
  if (engine_) FillLayoutList(engine_->onlyInTwo.layouts);
}

void CDcResultDlg::FillLayoutList(const std::vector<CString>& names) {
  auto* layouts = dynamic_cast<CComboBox*>(GetDlgItem(kLayoutList));
  if (layouts == nullptr) return;
  for (int count = layouts->GetCount(); count > 0; --count) layouts->DeleteString(0);
  for (std::size_t position = 0; position < names.size(); ++position)
    layouts->InsertString(static_cast<int>(position), names[position]);
  if (layouts->GetCount() > 0) {
    layouts->SetCurSel(0);
    OnLayoutChange();
  }
}

void CDcResultDlg::OnLayoutChange() {
  try {
    highlighter_.Clear();
    SetDetailsText(CString());
    const int category = GetLayoutCategory();
    if (category == 0) {
      LoadCommonLayout();
      return;
    }
    if ((category != 1 && category != 2) || !engine_) return;
    auto* layouts = dynamic_cast<CComboBox*>(GetDlgItem(kLayoutList));
    std::wstring name;
    if (layouts == nullptr || layouts->GetLBText(layouts->GetCurSel(), name) < 0) return;
    const DcDrawingData& drawing = category == 1 ? engine_->drawingOne : engine_->drawingTwo;
    if (AcApDocument* document = AcadGfxGetDocument(drawing.fileName)) {
      highlighter_.Clear();
      acDocManager->activateDocument(document);
      DcSwitchLayout(name.c_str());
    }
  } catch (...) {
  }
}

void CDcResultDlg::LoadCommonLayout() {
  if (!engine_) return;
  auto* layouts = dynamic_cast<CComboBox*>(GetDlgItem(kLayoutList));
  std::wstring text;
  if (layouts == nullptr || layouts->GetLBText(layouts->GetCurSel(), text) < 0) return;
  const CString name(text.c_str());
  navigator_.LoadLayout(name, *engine_);
  AcApDocument* remembered = acDocManager->curDocument();
  DcDocumentView view;
  AcApDocument* one = AcadGfxGetDocument(engine_->drawingOne.fileName);
  AcApDocument* two = AcadGfxGetDocument(engine_->drawingTwo.fileName);
  if (one != nullptr) {
    acDocManager->activateDocument(one);
    if (DcSwitchLayout(name)) DcGetDocumentView(engine_->drawingOne.fileName, &view);
  }
  if (two != nullptr) {
    acDocManager->activateDocument(two);
    if (DcSwitchLayout(name) && view.width > 0) DcSetDocumentView(engine_->drawingTwo.fileName, &view);
  }
  for (AcApDocument* document : {remembered, one, two})
    if (document != nullptr) acDocManager->activateDocument(document);
  ShowCurrentElement();
}

void CDcResultDlg::OnFirstElement() {
  navigator_.First();
  ShowCurrentElement();
}

void CDcResultDlg::OnPreviousElement() {
  navigator_.Previous();
  ShowCurrentElement();
}

void CDcResultDlg::OnNextElement() {
  navigator_.Next();
  ShowCurrentElement();
}

void CDcResultDlg::OnLastElement() {
  navigator_.Last();
  ShowCurrentElement();
}

void CDcResultDlg::ShowCurrentElement() {
  try {
    SetDlgItemText(kElementIndex, L"");
    const std::optional<DcLayoutElement> element = navigator_.Current();
    if (!element || !engine_) return;
    ShowElementInDrawings();
    CString index;
    index.Format(L"%d. of %d elements", navigator_.GetIndex() + 1, navigator_.GetCount());
    SetDlgItemText(kElementIndex, index);
    CString text;
    if (element->handleOne.IsEmpty()) {
      text = L"Element is present in second drawing but not in first. \r\n\r\n";
      text += BuildElementInfoText(engine_->drawingTwo.fileName, element->handleTwo);
    } else if (element->handleTwo.IsEmpty()) {
      text = L"Element is present in first drawing but not in second. \r\n\r\n";
      text += BuildElementInfoText(engine_->drawingOne.fileName, element->handleOne);
    } else {
      text = L"Element is present in both drawings but \r\nwith different attributes/properties.\r\n\r\n";
      text += BuildElementInfoText(engine_->drawingOne.fileName, element->handleOne);
      text += BuildElementInfoText(engine_->drawingTwo.fileName, element->handleTwo);
    }
    SetDetailsText(text);
  } catch (...) {
  }
}

void CDcResultDlg::ShowElementInDrawings() {
  if (const std::optional<DcLayoutElement> element = navigator_.Current())
    highlighter_.ShowElementPair(element->layout, element->handleOne, element->handleTwo, flash_ != 0);
}

void CDcResultDlg::SetDetailsText(const CString& text) { SetDlgItemText(kDetailsText, text); }

CString CDcResultDlg::BuildElementInfoText(const CString& path, const CString& handle) const {
  AcApDocument* document = AcadGfxGetDocument(path);
  if (document == nullptr) return CString();
  DocumentFocus focus(document);
  AcDbEntity* entity = AcadGfxOpenEntityByHandle(document->database(), handle, AcDb::kForRead);
  if (entity == nullptr) return CString();
  AcGePoint3d lower, upper;
  // An element without extents shows both corners at the origin.
  AcadGfxGetEntityExtents(entity, lower, upper);
  const AcGePoint3d location = AcadGfxGetEntityPoint(entity, nullptr);
  CString text = L"File\t: " + path + L"\r\n";
  text += L"Type\t: " + CString(entity->isA() ? entity->isA()->name() : L"") + L"\r\n";
  text += L"Handle\t: " + handle + L"\r\n";
  text += L"min point\t= " + PointText(lower) + L"\r\nmax point\t= " + PointText(upper) + L"\r\n";
  text += L"location\t= " + PointText(location) + L"\r\n\r\n\r\n";
  entity->close();
  return text;
}

CString CDcResultDlg::GetElementDxfText(const CString& path, const CString& handle,
                                        std::vector<std::pair<std::int32_t, CString>>& pairs) const {
  pairs.clear();
  AcApDocument* document = AcadGfxGetDocument(path);
  if (document == nullptr) return CString();
  DocumentFocus focus(document);
  AcDbEntity* entity = AcadGfxOpenEntityByHandle(document->database(), handle, AcDb::kForRead);
  if (entity == nullptr) return CString();
  std::int32_t crc = 0;
  std::vector<std::pair<std::int32_t, CString>> log;
  if (DcCalcEntityDataCrc(entity, crc, &log)) pairs = std::move(log);
  entity->close();
  CString text;
  for (const auto& [code, value] : pairs) text.AppendFormat(L"%d,\t%s\r\n", code, value.GetString());
  return text;
}

CString CDcResultDlg::BuildElementDetailsText() const {
  const std::optional<DcLayoutElement> element = navigator_.Current();
  if (!element || !engine_) return CString();
  CString text;
  std::vector<std::pair<std::int32_t, CString>> one, two;
  if (!element->handleOne.IsEmpty()) {
    text += L"DXF codes of element in drawing one : \r\n";
    text += GetElementDxfText(engine_->drawingOne.fileName, element->handleOne, one);
    text += L"\r\n\r\n";
  }
  if (!element->handleTwo.IsEmpty()) {
    text += L"DXF codes of element in drawing two : \r\n";
    text += GetElementDxfText(engine_->drawingTwo.fileName, element->handleTwo, two);
    text += L"\r\n\r\n";
  }
  if (element->handleOne.IsEmpty() || element->handleTwo.IsEmpty()) return text;
  const std::size_t count = std::max(one.size(), two.size());
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::pair<std::int32_t, CString>> difference;
    if (i < one.size() && i < two.size()) {
      if (one[i].first != two[i].first) difference = {{one[i].first, one[i].second + L","}};
      else if (one[i].second.CompareNoCase(two[i].second) != 0)
        difference = {{one[i].first, one[i].second + L"," + two[i].second}};
    } else if (i < two.size()) {
      difference = {{two[i].first, L"," + two[i].second}};
    } else {
      difference = {{one[i].first, one[i].second + L","}};
    }
    if (difference) {
      text.AppendFormat(L"First error : dxf code = %d, data=(%s)\r\n", difference->first, difference->second.GetString());
      break;
    }
  }
  return text;
}

void CDcResultDlg::OnElementDetails() {
  try {
    if (!navigator_.Current()) return;
    AcadMultiLineRichEditDlg dialog(nullptr);
    dialog.text = BuildElementDetailsText();
    dialog.title = L"";
    dialog.DoModal();
  } catch (...) {
  }
}
