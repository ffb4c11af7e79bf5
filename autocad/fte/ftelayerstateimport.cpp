// The layer state import of the feature table editor: a new group under the root with one
// feature per layer of an AutoCAD layer state file. The file is read by the host's layer state
// manager into a side drawing of its own, holding only layer "0": a copy of the working drawing
// would keep the layers its entities use, which are not the state's. The open drawing is never
// touched; only the layer names reach the features.
#include <memory>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importfilechoice.h"
#include "platform/cad/dblayerstate.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/progressctrl.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr int kProgressBarId = 10;
// The bar's height: the editor has no tool bar of its own to take it from.
constexpr int kProgressBarHeight = 16;
constexpr int kProgressBarInset = 5;
// Statuses of the layer state import that leave a usable state in the side drawing.
constexpr int kAcceptedStatuses[] = {0, 162, 384};

bool IsAccepted(Acad::ErrorStatus status) {
  for (int accepted : kAcceptedStatuses)
    if (static_cast<int>(status) == accepted) return true;
  return false;
}

std::vector<std::wstring> LayerNames(AcDbDatabase& side) {
  std::vector<std::wstring> names;
  acadgfx::Opened<AcDbLayerTable> layers;
  if (side.getLayerTable(layers.out(), AcDb::kForRead) != Acad::eOk) return names;
  for (const AcDbObjectId& id : layers->nwRecordIds()) {
    acadgfx::Opened<AcDbLayerTableRecord> layer;
    if (layer.open(id, AcDb::kForRead) == Acad::eOk) names.push_back(layer->name());
  }
  return names;
}

}  // namespace

void AcadFTEDialog::ShowProgressBar() {
  RECT tree;
  tree_.GetWindowRect(&tree);
  const int top = tree.top + ((tree.bottom - tree.top) - kProgressBarHeight) / 2;
  const RECT bar{tree.left + kProgressBarInset, top, tree.right - kProgressBarInset, top + kProgressBarHeight};
  m_progress = std::make_unique<CProgressCtrl>();
  if (!m_progress->Create(WS_CHILD | WS_VISIBLE, bar, this, kProgressBarId)) m_progress.reset();
}

void AcadFTEDialog::OnImportLayerStateFile() {
  const CString path = PickImportFile(L"LasFileImportDir", L"las");
  if (path.IsEmpty()) return;
  StoreImportChoice(kDialogDataSection, L"LasFileImportDir", path);
  if (ImportLayerStateFile(path) != 0) SetModified(true);
}

int AcadFTEDialog::ImportLayerStateFile(const CString& path) {
  // The features go into a new group, which the list view cannot make.
  if (RefusedInListView()) return 0;
  FeatureTable* table = ImportTargetTable();
  if (table == nullptr) return 0;
  const Feature* root = table->FindById(0);
  HTREEITEM rootItem = root != nullptr ? FindTreeItem(*root) : nullptr;
  if (rootItem == nullptr) rootItem = tree_.GetRootItem();
  if (rootItem != nullptr) {
    tree_.EnsureVisible(rootItem);
    tree_.SelectItem(rootItem);
  }
  const auto side = std::make_unique<AcDbDatabase>(true, true);
  AcDbLayerStateManager manager(side.get());
  if (!IsAccepted(manager.importLayerState(path.GetString()))) {
    FillLayerList();
    FillLinetypeList();
    // A file the manager cannot take is told and fails the command; the table is unchanged.
    NoteCommandRefusalInBox(GetSafeHwnd(), L"Can not read the layer state file " + path + L".", MB_OK | MB_ICONERROR);
    return 0;
  }

  int result = 0;
  OnNewGroup();
  tree_.ShowWindow(SW_HIDE);
  ShowProgressBar();
  const std::vector<std::wstring> names = LayerNames(*side);
  if (m_progress) {
    m_progress->SetRange(0, static_cast<short>(names.size()));
    m_progress->SetStep(1);
  }
  CString refused;
  for (const std::wstring& name : names) {
    if (m_progress) m_progress->StepIt();
    if (name == L"0" || LayerNameRefused(name.c_str(), refused)) continue;
    result = NewFeature(CString(), 0) ? 1 : 0;
    if (result == 0 || currentFeature_ == nullptr) continue;
    nameEdit_.SetWindowText(name.c_str());
    CommitName();
    currentFeature_->Description = name.c_str();
    SetText(currentFeature_->Symbology.rec.cLevelNameA, name.c_str());
  }
  if (m_progress) m_progress->DestroyWindow();
  m_progress.reset();
  tree_.ShowWindow(SW_SHOW);
  if (!refused.IsEmpty()) MessageBoxW(GetSafeHwnd(), refused.Trim().GetString(), L"Normwright", MB_OK | MB_ICONWARNING);
  if (const HTREEITEM item = tree_.GetSelectedItem()) {
    if (const HTREEITEM group = tree_.GetParentItem(item)) tree_.SelectItem(group);
  }
  FillLayerList();
  FillLinetypeList();
  return result;
}
