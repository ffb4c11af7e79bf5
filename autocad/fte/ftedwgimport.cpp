// The drawing import of the feature table editor: a drawing on disk read into a side database
// gives one feature per symbology that no feature of the table accepts yet (model space and
// paper layouts, into the selected group), one "All Type" feature per layer (at the root), and
// the table's standards of styles, layers and linetypes made anew from it. The features wait in
// memory like every import's; the standards are written at once, all of them or none, so a
// read-only or logged-out session imports nothing.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importdwgfileoptionsdlg.h"
#include "autocad/scan/layoutscan.h"
#include "autocad/standards/standardsreplacement.h"
#include "autocad/symbology/stylelookups.h"
#include "autocad/symbology/symbology.h"
#include "autocad/tools/featuretools.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/keyinwalk.h"
#include "qvslib/src/ftm/stylestandardtable.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr int kProgressEvery = 100;
// This pair marks a feature that stands for elements of any type on its layer.
// NameAndPlaceNewFeature writes both values together, so a change to one has to keep the other in
// step.
constexpr int kAllTypes = -10, kAllClass = 10;
constexpr int kNamePrecision = 10, kKeyinPrecision = 3;

// The name of a reference's block (a dynamic block's definition); empty for other entities.
CString ReferencedBlockName(AcDbEntity* entity, bool& isReference) {
  // `isReference` is set before anything can fail. A reference whose block record does not open
  // therefore gives an empty name but still counts as a reference for the caller.
  auto* reference = AcDbBlockReference::cast(entity);
  isReference = reference != nullptr;
  if (reference == nullptr) return CString();
  const AcDbDynBlockReference dynamic(reference);
  // A dynamic block reference with changed parameters points at an anonymous "*U" block. Taking
  // the dynamic definition instead gives its real name, so the caller's test for a star does not
  // throw such references out.
  const AcDbObjectId block = dynamic.isDynamicBlock() ? dynamic.dynamicBlockTableRecord() : reference->blockTableRecord();
  acadgfx::Opened<AcDbBlockTableRecord> record;
  if (record.open(block, AcDb::kForRead) != Acad::eOk) return CString();
  return CString(record->name().c_str());
}

bool IsCertificationEntity(const AcDbEntity* entity) {
  return entity->isKindOf(KnDbWatermark::desc()) || entity->isKindOf(KnDbMarker::desc());
}

}  // namespace

void AcadFTEDialog::OnImportDrawingFile() {
  try {
    CImportDWGFileOptionsDlg dialog;
    if (dialog.DoModal() == IDOK) ImportDrawingFile(dialog.options);
  } catch (...) {
    // The command ends quietly.
  }
}

// Takes over the feature and finishes it. Discarded means it had no key-ins and is gone; Made
// means it was completed but the model refused it; Inserted means it is in the tree and is now the
// current feature. Callers count the last two alike, but only Inserted leaves something to select.
AcadFTEDialog::Placed AcadFTEDialog::NameAndPlaceNewFeature(std::unique_ptr<Feature> feature, int parentId,
                                                             bool allTypes) {
  feature->Commands = commands;
  feature->IsBound = 1;
  feature->UpdateKeyins(kNamePrecision, false);
  if (feature->Keyins.IsEmpty()) return Placed::Discarded;
  feature->Name = FeatureNameAfter(feature->Keyins);
  // Set after the name has been taken and before the element class and the shown key-ins are made,
  // so that those later steps work from the all-type values.
  if (allTypes) {
    feature->Symbology.rec.elm.iType = kAllTypes;
    feature->Symbology.iElementClass = kAllClass;
  }
  feature->UpdateElementClass(true);
  feature->GenerateKeyins(kKeyinPrecision);
  feature->SetDefaultDraftCommand();
  Feature* made = feature.get();
  if (!model_.InsertFeature(feature, parentId, CFeatureTree::kLastChild, 0)) return Placed::Made;
  currentFeature_ = made;
  return Placed::Inserted;
}

CString AcadFTEDialog::LayerLeftOutLine(const CString& layerName) {
  // Ties the width check to the record: the layer field must hold exactly the permitted width plus
  // its terminator. A name that passes TextTooLong can then be copied by SetText without being
  // cut.
  static_assert(sizeof SymbologyRecord::cLevelNameA / sizeof(wchar_t) == kStandardsTextWidth + 1);
  const CString tooLong = TextTooLong(kStandardsTextWidth, layerName, L"Layer");
  if (tooLong.IsEmpty()) return {};
  // The closing newline is part of the line. The search for repeats and the splitting in
  // ImportDrawingFile both depend on it.
  return L"The layer \"" + ShortenedForMessage(layerName) + L"\" is not imported: " + tooLong + L"\n";
}

// Tells whether a layer must be left out and adds the reason to `refused`. Being too long is the
// reason given first; what a key-in cannot hold is told only for a name that fits.
bool AcadFTEDialog::LayerNameRefused(const CString& layerName, CString& refused) {
  CString line = LayerLeftOutLine(layerName);
  if (const CString why = KeyinCannotHold(layerName, L"Layer"); line.IsEmpty() && !why.IsEmpty())
    line = L"The layer \"" + ShortenedForMessage(layerName) + L"\" is not imported: " + why + L"\n";
  if (line.IsEmpty()) return false;
  // The same layer is met again on each of its entities, so its line is added once only. A repeat
  // still returns true.
  if (refused.Find(line) < 0) refused += line;
  return true;
}

// Gives the number of layer features made, 0 when the table or the layer table is not available,
// and -1 when an exception stopped the work. Features placed before the exception stay in the
// model, though their number is lost.
int AcadFTEDialog::CreateLayerFeatures(AcDbDatabase* drawing, const DrawingImportOptions& options, CString& refused) {
  try {
    FeatureTable* table = ImportTargetTable();
    acadgfx::Opened<AcDbLayerTable> layers;
    if (table == nullptr || drawing->getLayerTable(layers.out(), AcDb::kForRead) != Acad::eOk) return 0;
    int made = 0;
    for (const AcDbObjectId& id : layers->nwRecordIds()) {
      acadgfx::Opened<AcDbLayerTableRecord> layer;
      if (layer.open(id, AcDb::kForRead) != Acad::eOk) continue;
      const CString layerName(layer->name().c_str());
      // A feature holding the name cut to fit would stand for another layer; the layer's
      // definition is left out too (MemorizeLayersAndLinetypes).
      if (LayerNameRefused(layerName, refused)) continue;
      SymbologyRecord record;
      SetText(record.cLevelNameA, layerName.GetString());
      // Colour 256 and weight -1 are AutoCAD's ByLayer values, matching the line style named
      // below. The record thus describes an element that takes its looks from its layer.
      record.iColour = 256;
      record.iWeight = -1;
      SetText(record.cLineStyleNameA, L"ByLayer");
      record.elm.iType = kAllTypes;
      auto feature = std::make_unique<Feature>();
      feature->Id = table->GetNextId();
      feature->ParentId = 0;
      feature->SetSymbology(record);
      feature->Symbology.iElementClass = kAllClass;
      // The checks are reset before the single switches are set; a later reset would wipe them.
      // The layer is always checked, while colour, linetype and weight are checked only where the
      // user's options ask for it.
      feature->ResetChecks();
      feature->Symbology.Check(bCheckLevel) = 1;
      feature->Symbology.Check(bCheckColour) = options.colourByLayer ? 1 : 0;
      feature->Symbology.Check(bCheckStyle) = options.linetypeByLayer ? 1 : 0;
      feature->Symbology.Check(bCheckWeight) = options.weightByLayer ? 1 : 0;
      if (NameAndPlaceNewFeature(std::move(feature), 0, true) != Placed::Discarded) ++made;
    }
    return made;
  } catch (...) {
    return -1;
  }
}

// Runs in two stages. Entities and then layers become features in memory, and after that the
// standards are replaced in one transaction. False comes only from the tests at the start, before
// anything has changed; from the scan onward the result is true, even when the standards are
// refused.
bool AcadFTEDialog::ImportDrawingFile(const DrawingImportOptions& options) {
  if (GlobalCommands.state.loggedIn == 0 || IsReadOnly()) return false;
  FeatureTable* table = ImportTargetTable();
  const HTREEITEM selected = tree_.GetSelectedItem();
  CFeatureTreeNode* node =
      selected != nullptr ? model_.FindNode(static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(selected))), 0)
                          : nullptr;
  if (table == nullptr || node == nullptr || node->GetFeature() == nullptr) return false;
  const Feature* group = node->GetFeature();
  // Features can only go into a group. When a single feature is selected, its parent takes them,
  // and a parent node without a feature of its own ends the import.
  if ((group->Flags & FEATUREFLAG_TYPE_FOLDER) == 0) {
    if (node->GetParent() == nullptr || node->GetParent()->GetFeature() == nullptr) return false;
    group = node->GetParent()->GetFeature();
  }
  const int groupId = group->Id;

  Acad::ErrorStatus status = Acad::eOk;
  const std::unique_ptr<AcDbDatabase> drawing =
      acadgfx::ReadSideDatabase(options.path, AcDbDatabase::kForReadAndReadShare, status);
  if (drawing == nullptr) {
    // Any drawing that does not read is told and fails the command, not only one held open.
    const CString message = status == Acad::eFileSharingViolation
                                ? CString(L"Can not import Drawing File while AutoCAD has it open")
                                : L"Can not read the drawing file " + options.path + L".";
    NoteCommandRefusalInBox(GetSafeHwnd(), message, MB_OK | MB_ICONERROR);
    return false;
  }
  // Declared after the database, so it is released before the database is destroyed. It is held
  // through the scan and the replacement of the standards.
  const acadgfx::DocumentLock lock(drawing.get());
  if (!lock.granted()) return false;
  // Asked before the first change, so answering No leaves the table and the standards untouched.
  if (HasDefaultLineweightLayers(drawing.get())) {
    CString question;
    question.Format(L"Some layers have a DEFAULT line weight. They will be imported as the current default (%d)."
                    L"\n\nDo you wish to continue?",
                    LineweightDefault());
    if (MessageBoxW(adsw_acadMainWnd(), question.GetString(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  std::vector<AcDbObjectId> spaces{drawing->modelSpaceId()};
  std::vector<AcDbObjectId> layoutIds, layoutBlocks;
  std::vector<CString> layoutNames;
  if (spaces.front().isNull() || !CollectPaperLayouts(drawing.get(), layoutIds, layoutNames, layoutBlocks)) return false;
  spaces.insert(spaces.end(), layoutBlocks.begin(), layoutBlocks.end());

  // Opened after the last early return: no return stands between here and the Close that follows
  // the scan.
  CProgressDlg* progress = CProgressDlg::Open(true);
  progress->SetRange(drawing->approxNumObjects());
  progress->AddLine(L"Importing\u2026", false);
  // Holds a pointer to the live table and not a copy, so an entity is matched against the table as
  // it stands at that moment of the scan.
  const FeatureTableMap target{{table->GetName(), table}};
  CString refusedLayers;
  int entityFeatures = 0;
  int lastMadeId = -1;
  int count = 0;
  for (const AcDbObjectId& spaceId : spaces) {
    acadgfx::Opened<AcDbBlockTableRecord> space;
    if (space.open(spaceId, AcDb::kForRead) != Acad::eOk) continue;
    for (auto it = space->newIterator(true); !it->done(); it->step()) {
      // Every entity visited is counted, including those skipped below, and the bar moves at 100,
      // 200 and so on. The range is an estimate over all objects of the drawing, so the bar need
      // not reach its end.
      if (++count % kProgressEvery == 0) progress->SetPosition(count);
      try {
        AcDbEntity* opened = nullptr;
        if (it->getEntity(opened, AcDb::kForRead) != Acad::eOk) continue;
        const acadgfx::Opened<AcDbEntity> entity(opened);
        if (IsCertificationEntity(entity.get())) continue;
        bool isReference = false;
        // An entity that is no reference gives an empty name, where the search returns -1, so it
        // goes on to the matching.
        if (ReferencedBlockName(entity.get(), isReference).Find(L'*') >= 0) continue;
        if (FeatureTools::Instance()->FindMatchingFeature(entity.get(), target, commands) != nullptr) continue;
        // Comes after the matching, so an entity the table already accepts is skipped without its
        // layer being judged here.
        if (LayerNameRefused(CString(entity->layer().c_str()), refusedLayers)) continue;
        Symbology symbology;
        symbology.ReadFromEntity(entity.get(), drawing.get());
        auto feature = std::make_unique<Feature>();
        feature->Id = table->GetNextId();
        feature->ParentId = groupId;
        feature->SetSymbology(symbology.record);
        // Setting a symbology puts a default in place of a zero linetype scale.
        if (symbology.record.elm.props.dUDLScale == 0) feature->Symbology.rec.elm.props.dUDLScale = 0;
        // A block reference names the imported file as its cell library, so that the block can be
        // fetched from there, and its definition is not checked.
        if (isReference) {
          feature->Symbology.Check(bAttachLibrary) = 1;
          feature->Symbology.Check(iCheckCellDefinition) = 0;
          SetText(feature->Symbology.rec.elm.cell.cCellLibNameA, options.path.GetString());
          feature->Settings.SetAttachLibrary(true);
        }
        // Kept before the move, as `feature` is empty afterwards.
        const int id = feature->Id;
        const Placed placed = NameAndPlaceNewFeature(std::move(feature), groupId, false);
        if (placed != Placed::Discarded) ++entityFeatures;
        if (placed == Placed::Inserted) lastMadeId = id;
      } catch (...) {
        // One entity that cannot be read is skipped; the scan goes on.
      }
    }
  }
  // Shares the refusal text with the entity scan, so a layer already refused there is not named a
  // second time.
  const int layerFeatures = CreateLayerFeatures(drawing.get(), options, refusedLayers);
  CProgressDlg::Close();
  ReloadTree();
  // Looks the feature up again by Id. The -1 remains when nothing was inserted, and the selection
  // is then left alone.
  if (const Feature* last = lastMadeId >= 0 ? table->FindById(lastMadeId) : nullptr) {
    if (const HTREEITEM item = FindTreeItem(*last)) {
      tree_.EnsureVisible(item);
      tree_.SelectItem(item);
    }
  }
  FillLayerList();
  FillLinetypeList();
  SetModified(true);

  const CString name = table->GetName();
  int textStyles = 0, dimStyles = 0, mleaderStyles = 0, layers = 0, linetypes = 0;
  CString names, layerNames, linetypeNames;
  // The drawing's definitions replace the standard's in one transaction: a store the database
  // refuses part-way leaves all of the standard as it was, not some kinds already replaced.
  std::optional<StandardsReplacement> replacement(std::in_place, name);
  bool storeRefused = !replacement->Started();
  bool layersDone = false;
  if (!storeRefused) {
    // A refusal does not stop the calls that follow; the flag they share is judged once, together
    // with the result for layers and linetypes, before the commit.
    MemorizeTextStyles(name, drawing.get(), textStyles, names, true, &storeRefused);
    MemorizeDimStyles(name, drawing.get(), dimStyles, names, true, &storeRefused);
    MemorizeMLeaderStyles(name, drawing.get(), mleaderStyles, names, true, &storeRefused);
    CString leftOut;
    layersDone =
        MemorizeLayersAndLinetypes(name, drawing.get(), layers, layerNames, linetypes, linetypeNames, true, &leftOut);
    // What the standard leaves out is named with the layers the features left out, each once.
    for (int start = 0; start < leftOut.GetLength();) {
      // Cuts the text into lines that keep their newline. For "a\nb\n", start 0 finds the end at 1
      // and takes "a\n", then start 2 takes "b\n" and the loop stops at length 4. A last line
      // without a newline runs to the end of the text.
      const int end = leftOut.Find(L'\n', start);
      const int next = end < 0 ? leftOut.GetLength() : end + 1;
      const CString line = leftOut.Mid(start, next - start);
      if (refusedLayers.Find(line) < 0) refusedLayers += line;
      start = next;
    }
  }
  if (!refusedLayers.IsEmpty())
    MessageBoxW(GetSafeHwnd(), refusedLayers.Trim().GetString(), kTitle, MB_OK | MB_ICONWARNING);
  // Commit is reached only when every kind was stored. Otherwise the replacement is dropped
  // uncommitted, and that happens before the message box, so it is not held open while the user
  // reads.
  if (storeRefused || !layersDone || !replacement->Commit()) {
    replacement.reset();
    // The features stay for the user to save; the standard the command was to replace did not
    // change, so the command fails.
    NoteCommandRefusalInBox(adsw_acadMainWnd(), StandardsKeptText(name), MB_OK | MB_ICONINFORMATION);
  } else {
    SetModified(true);
    CString report, line;
    report.Format(L"File(s) %s imported successfully.\r\n", options.path.GetString());
    // A layer count of -1 is taken as 0: with 12 entity features the report says 12, not 11.
    line.Format(L"Number of imported features \t\t%d\r\n\r\n\r\n", entityFeatures + std::max(layerFeatures, 0));
    report += line;
    // Each format holds exactly one %d, filled with the number beside it in the loop below; a new
    // entry has to keep to that.
    const std::pair<const wchar_t*, int> counts[] = {{L"Number of imported(updated) layers \t\t%d\r\n", layers},
                                                     {L"Number of imported(updated) linetypes \t%d\r\n", linetypes},
                                                     {L"Number of imported(updated) text styles \t%d\r\n", textStyles},
                                                     {L"Number of imported(updated) dim. styles \t%d\r\n", dimStyles},
                                                     {L"Number of imported(updated) mleader styles \t%d\r\n",
                                                      mleaderStyles}};
    for (const auto& [format, value] : counts) {
      line.Format(format, value);
      report += line;
    }
    MessageBoxW(GetSafeHwnd(), report.GetString(), kTitle, MB_OK | MB_ICONINFORMATION);
  }
  return true;
}
