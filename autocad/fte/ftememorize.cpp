// The editor's "Memorize Layers, Linetypes & Styles" and "Synchronization data": the current
// drawing's layers, linetypes and styles copied into the standard of the table being edited,
// and the drawing files the table's history says it is synchronised with.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/common/programstate.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/memorise.h"
#include "autocad/standards/standardslookups.h"
#include "autocad/standards/standardsreplacement.h"
#include "autocad/standards/standardswritelock.h"
#include "autocad/standards/templatestamps.h"
#include "autocad/symbology/stylelookups.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/knstring.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypedefinition.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
// Exclusive limit on the definition text: one of 255 characters is stored, one of 256 is left out,
// and the message then names 255 as the longest allowed.
constexpr int kMaxLinetypeDefinition = 256;
// Filled with the drawing's path, its file time as text and its stamp, in that order. Each history
// row written after memorizing carries this as its action.
constexpr const wchar_t* kSyncAction = L"Synchronize with %s, %s,(%u)";

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }
HWND MainWindowHandle() { return adsw_acadMainWnd(); }

CString UserName() { return GlobalCommands.state.userProfile.userName; }

// Count and list grow together, so the number in a report heading agrees with the names printed
// below it.
void AddName(int& count, CString& names, const CString& name) {
  ++count;
  names += name + L"\r\n";
}

// Binds a layer or linetype store: adding opens it (creating the table when missing) and makes
// a new one only when that fails; replacing always makes a new, empty one.
template <typename Store>
std::unique_ptr<Store> BindStore(const CString& table, bool replace) {
  // These stores report a successful Open as 0, while the style stores used by SaveStyles return
  // true. A failed Open falls through to Factory, and its result may be null, which the callers
  // check.
  if (!replace) {
    auto store = std::make_unique<Store>();
    if (store->Open(table) == 0) return store;
  }
  return Store::Factory(table, UserName());
}

// The styles of a drawing's symbol table in table order, as records named after the style.
template <typename Table, typename TableRecord, typename Record, typename Read>
bool ReadTableStyles(AcDbDatabase* drawing, std::vector<Record>& styles, Read read) {
  if (drawing == nullptr) return false;
  acadgfx::Opened<Table> table;
  if (drawing->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<TableRecord> style;
    if (style.open(id, AcDb::kForRead) != Acad::eOk) continue;
    Record record;
    if (read(*style.get(), record)) styles.push_back(record);
  }
  return true;
}

// The steps both style kinds of symbol tables share after reading: bind the store, take every
// style (replace) or those whose name it lacks in any spelling (add), save and close.
template <typename Store, typename Record>
bool SaveStyles(const CString& table, const std::vector<Record>& drawingStyles, int& count, CString& names,
                bool replace, bool* storeRefused) {
  // Callers get false for an unreadable drawing table as well as for a store failure. The flag,
  // which may be null, tells the two apart, and only the store failure must undo the whole run.
  const auto refused = [storeRefused] {
    if (storeRefused) *storeRefused = true;
    return false;
  };
  Store store;
  if (!store.Open(table)) return refused();
  // Replacing empties the table also when the drawing has no style of the kind.
  if (replace && (!store.CreateTable() || !store.Open(table))) return refused();
  store.RefreshCache();
  // Stays empty when replacing, since the table has just been recreated and there is nothing to
  // compare with.
  std::map<CString, Record> stored;
  if (!replace) store.LoadAll(stored);
  StoredNames storedNames;
  for (const auto& [name, record] : stored) storedNames[name] = true;
  std::vector<Record> taken;
  // The map lookup is exact, so the drawing's name is first turned into the store's own spelling.
  // With "Standard" stored, a drawing style "STANDARD" is looked up as "Standard", found and
  // passed over when adding, while replacing takes it without any lookup.
  for (const Record& record : drawingStyles)
    if (replace || stored.count(StoredSpelling(storedNames, record.NAME)) == 0) {
      taken.push_back(record);
      storedNames[record.NAME] = true;
    }
  const bool saved = taken.empty() || store.SaveAll(taken, false);
  // Closed before the result is judged, so a failed save does not leave the store open either.
  store.Close();
  if (!saved) return refused();
  for (const Record& record : taken) AddName(count, names, record.NAME);
  return true;
}

void Inform(const wchar_t* text) { MessageBoxW(MainWindowHandle(), text, kTitle, MB_OK | MB_ICONINFORMATION); }

// Memorize did not change the standard: the box says why and the command ends as failed.
void Refuse(const CString& why) { NoteCommandRefusalInBox(MainWindowHandle(), why, MB_OK | MB_ICONINFORMATION); }

}  // namespace

// Stops at the first such layer, as the caller only needs to know whether to ask. Without a
// drawing or a readable layer table it answers false, so no question appears and the failure
// surfaces in MemorizeLayersAndLinetypes instead. Layer 0 is passed over because it is not
// memorized.
bool AcadFTEDialog::HasDefaultLineweightLayers(AcDbDatabase* drawing) {
  if (drawing == nullptr) return false;
  acadgfx::Opened<AcDbLayerTable> table;
  if (drawing->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<AcDbLayerTableRecord> layer;
    if (layer.open(id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring name;
    if (layer->getName(name) != Acad::eOk || name == L"0") continue;
    if (layer->lineWeight() == AcDb::kLnWtByLwDefault) return true;
  }
  return false;
}

// Works in two passes, layers and then linetypes, and stops with false at the first store or table
// that does not open or insert that fails. Entries written before that point stay in the store, so
// the caller must run this inside a StandardsReplacement and drop it on false. Entries the
// standard cannot take do not count as failure: they are skipped and described in leftOut, which
// may be null.
bool AcadFTEDialog::MemorizeLayersAndLinetypes(const CString& table, AcDbDatabase* drawing, int& layerCount,
                                               CString& layers, int& linetypeCount, CString& linetypes,
                                               bool replace, CString* leftOut) {
  // Cleared ahead of the first return, so an early failure never leaves old counts or names with
  // the caller.
  layerCount = linetypeCount = 0;
  layers.Empty();
  linetypes.Empty();
  if (drawing == nullptr) return false;
  std::unique_ptr<LayerTableDb> layerStore = BindStore<LayerTableDb>(table, replace);
  if (!layerStore) return false;
  layerStore->ReadTableVersion(table);
  acadgfx::Opened<AcDbLayerTable> layerTable;
  if (drawing->getLayerTable(layerTable.out(), AcDb::kForRead) != Acad::eOk) return false;
  // Replacing starts from a new, empty store, so there are no stored spellings to load.
  StoredNames storedLayers = replace ? StoredNames() : StoredLayerNames(*layerStore);
  for (AcDbObjectId id : layerTable->nwRecordIds()) {
    acadgfx::Opened<AcDbLayerTableRecord> layer;
    if (layer.open(id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring nameText;
    if (layer->getName(nameText) != Acad::eOk) continue;
    const CString name(nameText.c_str());
    // AutoCAD supplies these two layers itself. They are skipped silently, without a line in
    // leftOut.
    if (name == L"0" || name == L"Defpoints") continue;
    // No store takes a name wider than its column.
    if (const CString line = LayerLeftOutLine(name); !line.IsEmpty()) {
      if (leftOut) *leftOut += line;
      continue;
    }
    // This test and the name test above come before the lookup in the store, so when adding, a
    // layer the standard already holds can still be reported as left out.
    if (!LayerLinetypeIsInDrawing(*layer.get(), drawing)) {
      if (leftOut)
        *leftOut += L"The layer \"" + ShortenedForMessage(name) + L"\" is not imported: " +
                    CString(kLayerLinetypeNotInDrawing) + L".\n";
      continue;
    }
    LayerRecord stored;
    // When adding, the stored entry wins even if the drawing's layer has other properties. Only
    // the result of Find matters here; the record it fills is not used.
    if (!replace && layerStore->Find(StoredSpelling(storedLayers, name), stored)) continue;
    if (layerStore->InsertRecord(StandardLayerRecordOf(*layer.get(), drawing)) != 0)
      return false;  // the standard must not lose the entry, nor take the drawing's without it
    // Lets StoredSpelling find the name just added when a later layer of this loop is looked up.
    storedLayers[name] = true;
    AddName(layerCount, layers, name);
  }
  layerStore->RefreshCache();

  // Reached only when each readable layer was inserted, found in the store or deliberately
  // skipped. A failure from here on returns false although the layers are already written.
  std::unique_ptr<LinetypeTableDb> linetypeStore = BindStore<LinetypeTableDb>(table, replace);
  if (!linetypeStore) return false;
  linetypeStore->ReadTableVersion(table);
  acadgfx::Opened<AcDbLinetypeTable> linetypeTable;
  if (drawing->getLinetypeTable(linetypeTable.out(), AcDb::kForRead) != Acad::eOk) return false;
  StoredNames storedLinetypes = replace ? StoredNames() : StoredLinetypeNames(*linetypeStore);
  for (AcDbObjectId id : linetypeTable->nwRecordIds()) {
    acadgfx::Opened<AcDbLinetypeTableRecord> linetype;
    if (linetype.open(id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring nameText;
    if (linetype->getName(nameText) != Acad::eOk) continue;
    const CString name(nameText.c_str());
    if (IsNeverMemorizedLinetype(name)) continue;
    const CString definition = LinetypeRecord::WriteDefinition(*linetype.get(), drawing);
    // The standard has no room for such a definition: the linetype is left out, and named.
    if (definition.GetLength() >= kMaxLinetypeDefinition) {
      if (leftOut)
        *leftOut += L"The linetype \"" + ShortenedForMessage(name) + L"\" is not imported: " +
                    TextTooLong(kMaxLinetypeDefinition - 1, definition, L"Definition") + L"\n";
      continue;
    }
    // Stored, it would read back as another linetype.
    if (!LinetypeRecord::DefinitionCanHold(*linetype.get())) {
      if (leftOut)
        *leftOut += L"The linetype \"" + ShortenedForMessage(name) + L"\" is not imported: " +
                    CString(kDefinitionCannotHold) + L".\n";
      continue;
    }
    // FilterNonANSIWChar works in place on a null-terminated buffer, so the text is copied and a
    // null is appended to the copy. The CString built from it stops at the first null, which keeps
    // the added one out of the description.
    std::wstring comments(linetype->comments());
    comments.push_back(L'\0');
    FilterNonANSIWChar(comments.data());
    const CString description(comments.c_str());
    // The standard uses its own name for the linetype, and both lookup and insert go by that name.
    // When adding, a second drawing linetype that maps to the same standard name therefore finds
    // the first one and is skipped.
    CString standardName = GlobalCommands.LinetypeToLineStyle(name);
    CString storedDescription, storedDefinition;
    CString lookup = StoredSpelling(storedLinetypes, standardName);
    // As with layers, a name already stored is kept even when the drawing defines it differently;
    // the description and definition read here are not compared.
    if (!replace && linetypeStore->Find(lookup, storedDescription, storedDefinition)) continue;
    if (linetypeStore->InsertRecord(standardName, description, definition) != 0) return false;
    storedLinetypes[standardName] = true;
    // The report lists the linetype under its name in the drawing, which can differ from the name
    // it was stored under.
    AddName(linetypeCount, linetypes, name);
  }
  linetypeStore->RefreshCache();
  return true;
}

// Takes every style that opens, since the callback turns none down. If the drawing's table cannot
// be read, the store is not opened and storeRefused stays as it was, so the caller does not treat
// that as a loss.
bool AcadFTEDialog::MemorizeDimStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names,
                                      bool replace, bool* storeRefused) {
  count = 0;
  names.Empty();
  std::vector<DimStyleRecord> styles;
  const bool read = ReadTableStyles<AcDbDimStyleTable, AcDbDimStyleTableRecord, DimStyleRecord>(
      drawing, styles, [](const AcDbDimStyleTableRecord& style, DimStyleRecord& record) {
        record.FromDwg(style);
        return true;
      });
  return read && SaveStyles<CDimStyleTableDbImpl>(table, styles, count, names, replace, storeRefused);
}

// Names are trimmed before they are compared and stored: " Notes " becomes "Notes". A style whose
// name is empty or only blanks is dropped, as AutoCAD keeps loaded shape files in this table as
// records without a name.
bool AcadFTEDialog::MemorizeTextStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names,
                                       bool replace, bool* storeRefused) {
  count = 0;
  names.Empty();
  std::vector<AcadTextStyleInfo> styles;
  const bool read = ReadTableStyles<AcDbTextStyleTable, AcDbTextStyleTableRecord, AcadTextStyleInfo>(
      drawing, styles, [](const AcDbTextStyleTableRecord& style, AcadTextStyleInfo& record) {
        record.FromDwg(style);
        CString trimmed = record.NAME;
        trimmed.Trim();
        record.NAME = trimmed;
        return !trimmed.IsEmpty();
      });
  return read && SaveStyles<TextStyleTableDbImpl>(table, styles, count, names, replace, storeRefused);
}

// Multileader styles live in a dictionary and not in a symbol table, so this reads them by its own
// route and joins the other kinds only at SaveStyles. It also shows its own message on the
// failures it meets before that step.
bool AcadFTEDialog::MemorizeMLeaderStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names,
                                          bool replace, bool* storeRefused) {
  count = 0;
  names.Empty();
  std::map<CString, MLeaderStyleRecord> read;
  // No drawing, or no style read, ends here with a message but without setting storeRefused, so
  // the rest of the run can still be committed.
  if (drawing == nullptr || NcadGfxReadDwgMLeaderStyles(drawing, read, nullptr) == 0) {
    Inform(L"Import of MLeader styles failed: Cannot get MLeader Style dictionary.");
    return false;
  }
  // The map is sorted by name, so the list of names is walked to put the records in that list's
  // order. A listed name that was not read is passed over.
  std::vector<MLeaderStyleRecord> styles;
  for (const CString& name : ListMLeaderStyleNames(drawing))
    if (const auto found = read.find(name); found != read.end()) styles.push_back(found->second);
  // Opened only to find out early whether the store can be reached, because SaveStyles would set
  // the flag but show no message. It is closed again before SaveStyles opens its own.
  CMLeaderStyleTableDbImpl probe;
  if (!probe.Open(table)) {
    if (storeRefused) *storeRefused = true;
    Inform(L"Import of MLeader styles failed: Cannot open database.");
    return false;
  }
  probe.Close();
  return SaveStyles<CMLeaderStyleTableDbImpl>(table, styles, count, names, replace, storeRefused);
}

// Runs the whole command in a fixed order: checks, then questions, then the write lock and the
// replacement, then the five kinds, the history, the commit and the report. All questions are
// asked before the lock is taken, so nothing is locked while the user decides, and cancelling
// leaves the standard as it was.
void AcadFTEDialog::OnMemorizeLayersStyles() {
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr) return;
  const CString drawingPath(document->fileName());
  // A drawing that was never saved has a file name without a folder. The history records drawings
  // by path, so there would be nothing usable to record.
  if (GetPathFolderOrEmpty(drawingPath).IsEmpty()) {
    MessageBoxW(MainWindowHandle(), L"You have to save file at least once before executing this action!!!", kTitle,
                MB_OK);
    return;
  }
  const FeatureTable* featureTable = model_.GetTableAt(0);
  if (featureTable == nullptr) return;
  // The standard is written at once, so a read-only editor may not run this.
  if (IsReadOnly() || GlobalCommands.state.loggedIn == 0) {
    MessageBoxW(MainWindowHandle(), L"The feature table is open read only: its standard cannot be changed.", kTitle,
                MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Asked before any question or write, because the history entry comes last and a path that
  // cannot be recorded would otherwise show up only after the import.
  if (const CString refusal = SyncRecordRefusal(drawingPath); !refusal.IsEmpty()) {
    NoteCommandRefusalInBox(MainWindowHandle(), refusal, MB_OK | MB_ICONERROR);
    return;
  }
  const CString table = featureTable->GetName();
  FeatureTableDB history;
  history.SetTableName(table);
  // Read once and used twice: for the list in the question below and, when adding, as the start of
  // the new history.
  std::vector<SyncHistoryEntry> synchronised = history.GetSyncHistory(table);

  CString question;
  if (!synchronised.empty()) {
    question.Format(L"Current feature table's(%s) linetypes/layers/styles are already synchronized with following "
                    L"file(s) : \r\n",
                    table.GetString());
    for (const SyncHistoryEntry& entry : synchronised) question += L"\t" + entry.name + L"\r\n";
  }
  question +=
      L"\r\nThis will synchronize the Layer and Linetypes and Styles Tables in the database with the current "
      L"drawing.\nErase all previously saved layer and linetype and style definitions before importing ? \n\nChoosing "
      L"Yes will erase everything before importing.\r\nChoosing No will keep existing definitions and import only "
      L"those from dwg that are not already memorized. \r\nChoosing Cancel will abandon current operation.";
  const int answer = MessageBoxW(MainWindowHandle(), question.GetString(), kTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return;
  // Yes replaces. Cancel has already returned, so what remains is No, which adds only what is
  // missing.
  const bool replace = answer == IDYES;
  AcDbDatabase* drawing = document->database();
  if (HasDefaultLineweightLayers(drawing)) {
    CString text;
    text.Format(
        L"Some layers have a DEFAULT line weight. They will be imported as the current default (%d).\n\nDo you wish "
        L"to continue?",
        LineweightDefault());
    if (MessageBoxW(MainWindowHandle(), text.GetString(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // Declared before the replacement, so it is destroyed after it: the replacement ends while the
  // lock object still exists.
  StandardsWriteLock lock(UserName());
  if (!lock.held()) {
    Refuse(lock.RefusalText());
    return;
  }

  // Emptying and refilling, or adding, is one transaction: the old standard stays unless all
  // of the drawing's entries went in.
  std::optional<StandardsReplacement> replacement(std::in_place, table);
  if (!replacement->Started()) {
    Refuse(StandardsKeptText(table));
    return;
  }
  int layerCount = 0, linetypeCount = 0, dimCount = 0, textCount = 0, mleaderCount = 0;
  CString layers, linetypes, dimStyles, textStyles, mleaderStyles, leftOut;
  const bool layersDone =
      MemorizeLayersAndLinetypes(table, drawing, layerCount, layers, linetypeCount, linetypes, replace, &leftOut);
  // A drawing without a kind (no multileader style dictionary) leaves that store alone; a store
  // that refuses loses entries.
  bool storeRefused = false;
  // The return values are ignored on purpose, since false may only mean that the drawing lacks the
  // kind. All three calls share one flag that is set and not cleared, so a refusal by the first
  // still counts after the other two succeed.
  MemorizeDimStyles(table, drawing, dimCount, dimStyles, replace, &storeRefused);
  MemorizeTextStyles(table, drawing, textCount, textStyles, replace, &storeRefused);
  MemorizeMLeaderStyles(table, drawing, mleaderCount, mleaderStyles, replace, &storeRefused);
  if (!layersDone || storeRefused) {
    // Ends the uncommitted replacement now and not at the end of the function, so it is over
    // before the message box waits for the user.
    replacement.reset();
    Refuse(StandardsKeptText(table));
    return;
  }

  // When nothing was taken, as when adding from a drawing whose entries are all stored already, no
  // history rows are written, but the replacement is still committed.
  if (layerCount + linetypeCount + dimCount + textCount + mleaderCount > 0) {
    const auto stamp = static_cast<int>(GetFileMonthClockMs(drawingPath));
    std::vector<SyncHistoryEntry> recorded;
    // After replacing, the standard comes from this drawing alone, so the new history names only
    // it. After adding, earlier drawings stay: with A and B recorded, importing from B renews B's
    // stamp, and importing from C gives A, B and C.
    if (replace) {
      recorded.push_back({drawingPath, stamp});
    } else {
      recorded = synchronised;
      // The same drawing by its file, not by its spelling: file names differ by case here.
      auto same = std::find_if(recorded.begin(), recorded.end(), [&](const SyncHistoryEntry& entry) {
        // Recorded drawings may have been moved or deleted. With an error code, equivalent answers
        // false for them instead of throwing out of the command. Equal spelling is tested first
        // and needs no disk access.
        std::error_code error;
        return entry.name == drawingPath ||
               std::filesystem::equivalent(nw::pathFromWide(entry.name.GetString()),
                                           nw::pathFromWide(drawingPath.GetString()), error);
      });
      if (same != recorded.end())
        same->number = stamp;
      else
        recorded.push_back({drawingPath, stamp});
    }
    FeatureTableDB writer;
    writer.SetTableName(table);
    // Version and row count are taken once before the loop, so all rows of this run carry the same
    // values even though each append adds to the history.
    const CString version = NcadGfxGetNextTableVersion(writer.GetTableVersion());
    const int rows = writer.CountRows();
    for (const SyncHistoryEntry& entry : recorded) {
      CString action;
      action.Format(kSyncAction, entry.name.GetString(), GetFileTimeText(entry.name).GetString(),
                    static_cast<unsigned>(entry.number));
      writer.AppendHistory(action.GetString(), UserName().GetString(), knMisc_getAsciiTimeW(), version, rows);
    }
  }
  // The left-out list and the report come after this, so the user is told of an import only once
  // it has been committed.
  if (!replacement->Commit()) {
    Refuse(StandardsKeptText(table));
    return;
  }
  if (!leftOut.IsEmpty()) MessageBoxW(MainWindowHandle(), leftOut.Trim().GetString(), kTitle, MB_OK | MB_ICONWARNING);

  RichTextBuilder report;
  std::vector<std::unique_ptr<RichTextRun>> runs;
  // The heading's %s is filled with an empty text and the names are appended separately, so the
  // bold run covers the heading only. Layers pass true for always, which gives the report at least
  // one section even when all counts are zero.
  const auto section = [&](const wchar_t* heading, int count, const CString& names, bool always) {
    if (!always && count <= 0) return;
    CString line;
    line.Format(heading, count, L"");
    const auto [start, end] = report.Append(line);
    runs.push_back(MakeBoldTextRun(start, end, false));
    report.Append(names + L"\r\n");
  };
  section(L"Synchronization complete.  %d Layers have been updated as below:\r\n%s", layerCount, layers, true);
  section(L"Synchronization complete.  %d Line types have been updated as below:\r\n%s", linetypeCount, linetypes,
          false);
  section(L"Synchronization complete.  %d Text styles have been updated as below:\r\n%s", textCount, textStyles,
          false);
  section(L"Synchronization complete.  %d Dimension styles been updated as below:\r\n%s", dimCount, dimStyles, false);
  section(L"Synchronization complete.  %d mleader styles been updated as below:\r\n%s", mleaderCount, mleaderStyles,
          false);
  AcadMultiLineRichEditDlg dialog(MainWindow());
  dialog.title = kTitle;
  dialog.text = report.text();
  dialog.runs = std::move(runs);
  dialog.DoModal();
}

// Only reads the history, so unlike memorizing it needs no write access or login.
void AcadFTEDialog::OnShowSynchronizationData() {
  try {
    const FeatureTable* featureTable = model_.GetTableAt(0);
    if (featureTable == nullptr) return;
    const CString table = featureTable->GetName();
    FeatureTableDB history;
    history.SetTableName(table);
    RichTextBuilder text;
    CString heading;
    heading.Format(L"Feature table %s is synchronized with following files :\r\n", table.GetString());
    const auto [start, end] = text.Append(heading);
    std::vector<std::unique_ptr<RichTextRun>> runs;
    runs.push_back(MakeBoldTextRun(start, end, false));
    for (const SyncHistoryEntry& entry : history.GetSyncHistory(table)) {
      // The error code keeps an unreachable path from throwing. It is then listed as not
      // accessible, where an exception would end in the catch below and show no dialog at all.
      std::error_code error;
      const bool exists = std::filesystem::exists(nw::pathFromWide(entry.name.GetString()), error);
      const CString when = exists ? L"(" + GetFileTimeText(entry.name) + L")" : CString(L"(not accessible)");
      text.Append(L"\t" + entry.name + L" " + when + L"\r\n");
    }
    AcadMultiLineRichEditDlg dialog(MainWindow());
    dialog.title = L"Feature table synchronization data";
    dialog.text = text.text();
    dialog.runs = std::move(runs);
    dialog.DoModal();
  } catch (...) {
    // A failure ends the command without a message.
  }
}
