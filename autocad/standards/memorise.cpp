/*
 * Copies layers, linetypes and text, dimension and multileader styles from template drawings into
 * the stored standards of feature tables. FTE::MemorizeLayersStyles obtains and checks the files,
 * holds the standards write lock and hands the tables one by one to memorizeTable, which opens
 * each drawing and runs the functions for the separate kinds on it. Those sort the entries into
 * added, identical and conflicting, and leave an entry already in the store as it is. When a table
 * is emptied first, one StandardsReplacement spans all its files and must be committed at the end.
 */
#include "autocad/standards/memorise.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardsreplacement.h"
#include "autocad/standards/standardswritelock.h"
#include "autocad/standards/templatestamps.h"
#include "autocad/standards/verifysettings.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/msgbox.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypedefinition.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

// A definition must be shorter than this to be stored: 255 characters pass, 256 do not.
constexpr int kMaxLinetypeDefinition = 256;
constexpr int kFileDialogFlags = 4112;  // several files; the default name is a folder

CString addedLine(const CString& name, const CString& file) {
  // The name is padded to 30 characters so that the file column lines up; a longer name is not
  // cut, it pushes the column to the right.
  CString line;
  line.Format(L"%-30s\tadded from file %s\r\n", name.GetString(), file.GetString());
  return line;
}

CString identicalLine(const CString& name, const CString& file) {
  CString line;
  line.Format(L"%-30s\tfrom file %s. Identical definition is already in database. \r\n", name.GetString(),
              file.GetString());
  return line;
}

CString conflictingLine(const CString& name, const CString& file, const CString& difference) {
  CString line;
  line.Format(L"%-30s\tfrom file %s. Difference : %s. \r\n", name.GetString(), file.GetString(), difference.GetString());
  return line;
}

// Text and count are changed together here and in the functions below, so the count stays equal to
// the number of lines.
void noteAdded(MemorizeLines& lines, const CString& name, const CString& file) {
  lines.added += addedLine(name, file);
  ++lines.addedCount;
}

void noteIdentical(MemorizeLines& lines, const CString& name, const CString& file) {
  lines.identical += identicalLine(name, file);
  ++lines.identicalCount;
}

void noteConflicting(MemorizeLines& lines, const CString& name, const CString& file, const CString& difference) {
  lines.conflicting += conflictingLine(name, file, difference);
  ++lines.conflictingCount;
}

// A failed insert is shown with the conflicts, so the report never claims an entry it lost.
void noteNotWritten(MemorizeLines& lines, const CString& name, const CString& file) {
  // The entry counts twice, here and as a conflict. The separate count lets memorizeTable tell a
  // lost entry, which stops a replacement, from an ordinary conflict, which does not.
  ++lines.notWrittenCount;
  noteConflicting(lines, name, file, L"could not be written into the database");
}

CString drawingFileName(AcDbDatabase* drawing) {
  const CString path = AcadGfxGetDatabaseFileName(drawing);
  return path.IsEmpty() ? CString() : GetPathFileName(path);
}

CString loggedInUserName() { return GlobalCommands.state.userProfile.userName; }

// Text that is not a number becomes 0.
int toInt(const CString& text) {
  int value = 0;
  return ParseInt(text, &value) ? value : 0;
}

}  // namespace

// Answers the store's own spelling of a name that FindNamed matches, for use as the key in Find.
// Without a match the name comes back unchanged, so the lookup can be made either way.
CString StoredSpelling(const StoredNames& names, const CString& name) {
  const auto found = FindNamed(names, name);
  return found == names.end() ? name : found->first;
}

// Only the keys matter; the value is a filler. The set is built once before the drawing is walked,
// and the caller must add each name it inserts.
StoredNames StoredLayerNames(LayerTableDb& store) {
  StoredNames names;
  std::unique_ptr<layerTableDbIterator> records = layerTableDbIterator::Create(store);
  for (records->Start(); !records->IsDone(); records->Next()) {
    LayerRecord record;
    records->GetRecord(record);
    names[record.Layer] = true;
  }
  return names;
}

StoredNames StoredLinetypeNames(LinetypeTableDb& store) {
  StoredNames names;
  std::unique_ptr<linetypeTableDbIterator> records = linetypeTableDbIterator::Create(store);
  for (records->Start(); !records->IsDone(); records->Next()) {
    CString name, description, definition;
    records->GetRecord(name, description, definition);
    names[name] = true;
  }
  return names;
}

// Turns a drawing's layer into the form in which the standard stores it: colour, lineweight and
// linetype go through the translations of GlobalCommands, while name, description and flags stay
// as FromDwg read them. A translated colour or weight that is not a number is stored as 0.
LayerRecord StandardLayerRecordOf(const AcDbLayerTableRecord& layer, AcDbDatabase* drawing) {
  LayerRecord record;
  record.FromDwg(layer, drawing);
  record.Color = toInt(GlobalCommands.ColorIndexToColor(IntToString(record.Color)));
  // The "default" lineweight is a marker, not a width, so it is replaced by the default in force
  // before the translation.
  const int lineweight = record.Lineweight == AcDb::kLnWtByLwDefault ? LineweightDefault() : record.Lineweight;
  record.Lineweight = toInt(GlobalCommands.LineWeightToWeight(IntToString(lineweight)));
  // An empty linetype name is kept empty and not sent through the translation.
  record.Linetype = record.Linetype.IsEmpty() ? CString() : GlobalCommands.LinetypeToLineStyle(record.Linetype);
  return record;
}

// An empty name means that the layer's linetype id leads to no linetype of this drawing.
// memorizeLayers asks this before storing, since the record would otherwise carry an empty
// linetype.
bool LayerLinetypeIsInDrawing(const AcDbLayerTableRecord& layer, AcDbDatabase* drawing) {
  return !AcadGfxGetLinetypeName(drawing, layer.linetypeObjectId()).IsEmpty();
}

// These three are built into every drawing, so a standard has nothing to define for them. Case is
// ignored.
bool IsNeverMemorizedLinetype(const CString& name) {
  return name.CompareNoCase(L"continuous") == 0 || name.CompareNoCase(L"bylayer") == 0 ||
         name.CompareNoCase(L"byblock") == 0;
}

namespace {

// Stores the drawing's layers that the standard does not have yet. False means that the store or
// the layer table did not open, and `lines` is then untouched; a single layer that fails is told
// in `lines` while the result stays true.
bool memorizeLayers(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst, MemorizeLines& lines) {
  std::unique_ptr<LayerTableDb> store;
  if (emptyFirst) {
    store = LayerTableDb::Factory(featureTable, loggedInUserName());
  } else {
    store = std::make_unique<LayerTableDb>();
    // Here Open answers 0 for success, unlike the style stores in memorizeStyles, whose Open
    // answers true.
    if (store->Open(featureTable) != 0) store.reset();
  }
  if (!store) return false;
  store->ReadTableVersion(featureTable);
  const CString file = drawingFileName(drawing);
  acadgfx::Opened<AcDbLayerTable> table;
  if (drawing->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  // Cleared only now that both the store and the drawing's table are open.
  lines = MemorizeLines{};
  store->RefreshCache();
  StoredNames names = StoredLayerNames(*store);
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<AcDbLayerTableRecord> layer;
    if (layer.open(id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring nameText;
    if (layer->getName(nameText) != Acad::eOk) continue;
    const CString name(nameText);
    // AutoCAD makes these two layers itself, so they are not treated as part of a template's
    // standard.
    if (name == L"0" || name == L"Defpoints") continue;
    if (!LayerLinetypeIsInDrawing(*layer.get(), drawing)) {
      noteConflicting(lines, name, file, kLayerLinetypeNotInDrawing);
      continue;
    }
    LayerRecord standard;
    CString differences;
    // The lookup uses the stored spelling, and the comparison gets the drawing's layer table so
    // that it can find the layer by itself. Empty `differences` after a comparison that ran means
    // the two agree.
    if (store->Find(StoredSpelling(names, name), standard) &&
        NcadGfxCompareLayerFileDefinition(drawing, table.get(), standard, differences)) {
      if (differences.IsEmpty())
        noteIdentical(lines, name, file);
      else
        noteConflicting(lines, name, file, differences);
      continue;
    }
    if (store->InsertRecord(StandardLayerRecordOf(*layer.get(), drawing)) == 0) {
      noteAdded(lines, name, file);
      // Keeps the set in step with the store for the layers still to come.
      names[name] = true;
    } else
      noteNotWritten(lines, name, file);
  }
  store->RefreshCache();
  return true;
}

// Works like memorizeLayers, with two more reasons to leave an entry out: a definition that is too
// long, and one that its text form cannot hold.
bool memorizeLinetypes(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst, MemorizeLines& lines) {
  std::unique_ptr<LinetypeTableDb> store;
  if (emptyFirst) {
    store = LinetypeTableDb::Factory(featureTable, loggedInUserName());
  } else {
    store = std::make_unique<LinetypeTableDb>();
    if (store->Open(featureTable) != 0) store.reset();
  }
  if (!store) return false;
  store->ReadTableVersion(featureTable);
  const CString file = drawingFileName(drawing);
  acadgfx::Opened<AcDbLinetypeTable> table;
  if (drawing->getLinetypeTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  lines = MemorizeLines{};
  store->RefreshCache();
  StoredNames names = StoredLinetypeNames(*store);
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<AcDbLinetypeTableRecord> linetype;
    if (linetype.open(id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring nameText;
    if (linetype->getName(nameText) != Acad::eOk) continue;
    const CString name(nameText);
    if (IsNeverMemorizedLinetype(name)) continue;
    // The store is searched and filled under the translated name, while the report lines use the
    // drawing's own name, which the user knows from the template.
    const CString standardName = GlobalCommands.LinetypeToLineStyle(name);
    const CString description(linetype->comments());
    const CString definition = LinetypeRecord::WriteDefinition(*linetype.get(), drawing);
    // A linetype left out here gets no line in the report, unlike one stopped by the next test.
    if (definition.GetLength() >= kMaxLinetypeDefinition) continue;
    // Stored, it would read back as another linetype: left out, and named.
    if (!LinetypeRecord::DefinitionCanHold(*linetype.get())) {
      noteConflicting(lines, name, file, kDefinitionCannotHold);
      continue;
    }
    CString foundName = StoredSpelling(names, standardName);
    CString storedDescription;
    CString storedDefinition;
    if (store->Find(foundName, storedDescription, storedDefinition)) {
      CString difference;
      // Definition and description are compared separately, ignoring case, so a linetype that
      // differs in both gets two sentences in one conflict line.
      if (storedDefinition.CompareNoCase(definition) != 0)
        difference.AppendFormat(L"Linetype %s in file %s has different definition than in database.", name.GetString(),
                                file.GetString());
      if (storedDescription.CompareNoCase(description) != 0)
        difference.AppendFormat(L"Linetype %s in file %s has different description than in database.",
                                name.GetString(), file.GetString());
      if (difference.IsEmpty())
        noteIdentical(lines, name, file);
      else
        noteConflicting(lines, name, file, difference);
      continue;
    }
    if (store->InsertRecord(standardName, description, definition) == 0) {
      noteAdded(lines, name, file);
      // Two linetypes of a drawing can translate to one standard name. Noting it here lets the
      // second be looked up under the spelling just stored.
      names[standardName] = true;
    } else
      noteNotWritten(lines, name, file);
  }
  store->RefreshCache();
  return true;
}

// The frame of the three style kinds: bind (and with emptyFirst recreate) the store, load the
// standard, sort the drawing's styles into identical, conflicting and new, save the new ones
// and list as added only those the standard holds afterwards.
template <typename Store, typename Record, typename Read, typename Equal>
bool memorizeStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst, MemorizeLines& lines,
                    Read read, Equal equal) {
  if (drawing == nullptr) return false;
  const CString file = drawingFileName(drawing);
  Store store;
  if (!store.Open(featureTable)) return false;
  // Creating the table again is followed by a second Open, which binds the store to the new table.
  // Both steps come before the standard is loaded, so the drawing is then compared with an emptied
  // table.
  if (emptyFirst && (!store.CreateTable() || !store.Open(featureTable))) return false;
  store.RefreshCache();
  std::map<CString, Record> standard;
  store.LoadAll(standard);
  lines = MemorizeLines{};
  std::map<CString, Record> drawingStyles;
  read(drawing, drawingStyles);
  std::vector<Record> kept;
  for (const auto& [name, record] : drawingStyles) {
    const auto found = FindNamed(standard, name);
    if (found == standard.end()) {
      kept.push_back(record);
      // The new record joins the loaded standard at once. If a later name of the same drawing
      // matches it through FindNamed, that style is compared with this one and not saved as a
      // second entry.
      standard.emplace(name, record);
    } else if (equal(record, found->second))
      noteIdentical(lines, name, file);
    else
      noteConflicting(lines, name, file, L"...");
  }
  if (!kept.empty()) {
    // Success is judged by what can be read back: the cache is refreshed, the table loaded again
    // and each kept record looked for by its NAME. A record that is absent is reported as not
    // written.
    store.SaveAll(kept, false);
    store.RefreshCache();
    std::map<CString, Record> saved;
    store.LoadAll(saved);
    for (const Record& record : kept) {
      if (saved.count(record.NAME))
        noteAdded(lines, record.NAME, file);
      else
        noteNotWritten(lines, record.NAME, file);
    }
  }
  store.Close();
  return true;
}

// A drawing's text styles by trimmed name; unnamed ones are left out.
void readTextStyles(AcDbDatabase* drawing, std::map<CString, AcadTextStyleInfo>& styles) {
  std::map<CString, AcadTextStyleInfo> read;
  NcadGfxReadDwgTextStyles(drawing, read, nullptr);
  // Trimming can make two names equal: " Notes" and "Notes" both end up as "Notes", and the one
  // later in the map's order stays. NAME is set to the trimmed text as well, because
  // memorizeStyles looks for saved records by NAME.
  for (auto& [name, style] : read) {
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty()) continue;
    style.NAME = trimmed;
    styles[trimmed] = style;
  }
}

// The rich-text report of one table's lines, headings formatted as the feature table editor
// shows them.
class MemorizeReport {
 public:
  void heading(const wchar_t* title) {
    CString text(title);
    // The tabs are part of the appended text, so the title format covers them as well as the
    // words.
    for (int i = 0; i < 12; ++i) text += L"\t";
    add(text + L"\r\n\r\n", [](int start, int end) { return MakeTitleTextRun(start, end); });
  }
  void subHeading(const CString& text, bool red) {
    add(text, [red](int start, int end) { return MakeBoldTextRun(start, end, red); });
  }
  void plain(const CString& text, bool red) {
    if (red)
      add(text, [](int start, int end) { return MakeRedTextRun(start, end); });
    else
      add(text, nullptr);
  }
  // Writes one kind's three groups in a fixed order, the conflicts in red. A group without lines
  // still shows its title.
  void kind(const wchar_t* addedTitle, const wchar_t* skippedTitle, const wchar_t* conflictingTitle,
            const MemorizeLines& lines) {
    subHeading(addedTitle, false);
    plain(lines.added + L"\r\n\r\n", false);
    subHeading(skippedTitle, false);
    plain(lines.identical + L"\r\n\r\n", false);
    subHeading(conflictingTitle, true);
    plain(lines.conflicting + L"\r\n\r\n", true);
  }
  void show() {
    AcadMultiLineRichEditDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.title = L"Import layers and styles information";
    dialog.text = text_.text();
    // The runs are moved out, so a report can be shown only once.
    dialog.runs = std::move(runs_);
    dialog.DoModal();
  }

 private:
  // Appends the text and, unless `makeRun` is null, records a format run over exactly the range it
  // took. Runs hold positions in the whole text, so text must go in through here and in reading
  // order.
  template <typename MakeRun>
  void add(const CString& text, MakeRun makeRun) {
    const auto [start, end] = text_.Append(text);
    // Decided at compile time, because the null passed for unformatted text cannot be called.
    if constexpr (!std::is_same_v<MakeRun, std::nullptr_t>) runs_.push_back(makeRun(start, end));
  }

  RichTextBuilder text_;
  std::vector<std::unique_ptr<RichTextRun>> runs_;
};

// The outcome for every kind of entry, first for one drawing and then, through Append, for all
// drawings of a table.
struct TableLines {
  MemorizeLines layers;
  MemorizeLines linetypes;
  MemorizeLines textStyles;
  MemorizeLines dimStyles;
  MemorizeLines mleaderStyles;

  // Entries of any kind that the store refused. memorizeTable gives up a replacement when this is
  // not 0.
  int notWrittenCount() const {
    return layers.notWrittenCount + linetypes.notWrittenCount + textStyles.notWrittenCount +
           dimStyles.notWrittenCount + mleaderStyles.notWrittenCount;
  }
  void Append(const TableLines& other) {
    layers.Append(other.layers);
    linetypes.Append(other.linetypes);
    textStyles.Append(other.textStyles);
    dimStyles.Append(other.dimStyles);
    mleaderStyles.Append(other.mleaderStyles);
  }
};

void showReport(const std::vector<CString>& files, const std::vector<CString>& tables, const TableLines& lines) {
  MemorizeReport report;
  report.heading(L"General");
  report.subHeading(L"Imported from files : \r\n", false);
  CString fileLines;
  for (std::size_t i = 0; i < files.size(); ++i)
    fileLines.AppendFormat(L"%d. %s\r\n", static_cast<int>(i + 1), GetPathFileName(files[i]).GetString());
  fileLines += L"\r\ninto feature table(s) : \r\n";
  for (const CString& table : tables) fileLines += table + L"\r\n";
  report.plain(fileLines + L"\r\n\r\n", false);
  report.heading(L"Layers");
  report.kind(L"Added layers : \r\n", L"Skiped layers : \r\n", L"Conflicting layers : \r\n", lines.layers);
  report.heading(L"Line Types");
  report.kind(L"Added line types : \r\n", L"Skiped line types : \r\n", L"Conflicting line types : \r\n",
              lines.linetypes);
  report.heading(L"Text Styles");
  report.kind(L"Added text styles : \r\n", L"Skiped text styles : \r\n", L"Conflicting text styles : \r\n",
              lines.textStyles);
  report.heading(L"Dimension Styles");
  report.kind(L"Added dimension styles : \r\n", L"Skiped dimension styles : \r\n",
              L"Conflicting dimension styles : \r\n", lines.dimStyles);
  // Multileader styles have no heading of their own; they follow under the dimension styles.
  report.kind(L"Added mleader styles : \r\n", L"Skiped mleader styles : \r\n", L"Conflicting mleader styles : \r\n",
              lines.mleaderStyles);
  report.show();
}

// The files the user picks: the dialog's order with its first file moved to the end. Empty
// when cancelled.
std::vector<CString> pickDrawingFiles() {
  wchar_t documents[MAX_PATH] = L"";
  // The user's documents folder is where the dialog starts.
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, documents);
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Memorize Layers and Styles from multiple files", documents, L"dwg;dwt",
                           L"FTE::MemorizeLayersStyles", kFileDialogFlags, &chosen) != RTNORM)
    return {};
  std::vector<CString> files;
  // The result is a linked list; only its text items are taken. They are copied into `files`
  // before the list is released below.
  for (const resbuf* item = chosen; item != nullptr; item = item->rbnext)
    if (item->restype == RTSTR && item->resval.rstring != nullptr) files.emplace_back(item->resval.rstring);
  acutRelRb(chosen);
  // Picked as a, b, c, the files are memorised as b, c, a. The order matters, because the first
  // file to bring an entry defines it and later ones are only compared with it.
  if (files.size() > 1) std::rotate(files.begin(), files.begin() + 1, files.end());
  return files;
}

// Anything but Yes keeps the stored definitions, and the files are then added to them.
bool askToEmpty() {
  return MessageBoxW(adsw_acadMainWnd(),
                     L"Erase all previously saved layer, linetype, text style, dimension style and multileader style "
                     L"definitions before importing?",
                     L"Normwright", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Memorises the files into one table. With `empty` the table's standards are replaced by the
// entries of every file in one transaction, the table's template drawings with them: when a file
// does not read, a kind fails or an entry is refused, the table keeps the standards it had, the
// user is told, the table's lines stay empty and the answer is false. Without it each file's
// entries are added and a file that does not read is skipped.
bool memorizeTable(const CString& table, const std::vector<CString>& files, bool empty, TableLines& lines) {
  lines = TableLines{};
  std::optional<StandardsReplacement> replacement;
  const auto keepStandards = [&] {
    // The replacement is ended before the message appears, so it is no longer open while the user
    // reads.
    replacement.reset();
    ReportStandardsMessage(StandardsKeptText(table));
    return false;
  };
  if (empty) {
    replacement.emplace(table);
    if (!replacement->Started()) return keepStandards();
  }
  // Collected apart from `lines`, which is filled only on success; a table that kept its standards
  // thus reports nothing as added.
  TableLines memorisedLines;
  CString runVersion;
  // True for the first drawing only. Of three files, the first empties the stores and the other
  // two add to them; if it stayed true, each file would wipe out the entries of the one before.
  bool emptyPending = empty;
  for (const CString& path : files) {
    Acad::ErrorStatus status = Acad::eOk;
    std::unique_ptr<AcDbDatabase> drawing =
        acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndWriteNoShare, status);
    if (!drawing) {
      // A replacement needs every file, so one that does not open ends it; when only adding, the
      // loop goes on with the next file.
      if (replacement) return keepStandards();
      continue;
    }
    TableLines fileLines;
    bool memorised = NcadGfxMemorizeLayersAndLinetypes(table, drawing.get(), emptyPending, fileLines.layers,
                                                       fileLines.linetypes);
    // The call stands before `&& memorised` so that it runs even when an earlier kind failed.
    // Turned round, the first failure would skip the remaining kinds.
    memorised = NcadGfxMemorizeTextStyles(table, drawing.get(), emptyPending, fileLines.textStyles) && memorised;
    memorised = NcadGfxMemorizeDimStyles(table, drawing.get(), emptyPending, fileLines.dimStyles) && memorised;
    memorised = NcadGfxMemorizeMLeaderStyles(table, drawing.get(), emptyPending, fileLines.mleaderStyles) && memorised;
    // Opened without sharing, the drawing is let go before its path is handed on to be recorded as
    // a template.
    drawing.reset();
    // An ordinary conflict does not count here, since two templates may define one entry
    // differently; only a failed kind or a refused entry ends the replacement.
    if (replacement && (!memorised || fileLines.notWrittenCount() != 0)) return keepStandards();
    emptyPending = false;
    // One `runVersion` is handed to the calls for all files of this table.
    RecordTemplateDrawing(table, path, runVersion);
    memorisedLines.Append(fileLines);
  }
  // Nothing of a replacement counts until this succeeds, so a failed commit is handled like a
  // failed file.
  if (replacement && !replacement->Commit()) return keepStandards();
  lines = memorisedLines;
  return true;
}

}  // namespace

// Adds the counts and puts the other's text after this one's, so the lines stay in the order of
// the files.
void MemorizeLines::Append(const MemorizeLines& other) {
  addedCount += other.addedCount;
  conflictingCount += other.conflictingCount;
  identicalCount += other.identicalCount;
  notWrittenCount += other.notWrittenCount;
  added += other.added;
  conflicting += other.conflicting;
  identical += other.identical;
}

// Layers go first. If the linetypes then fail, the layers are already in the store, and the false
// result is what makes memorizeTable drop them in a replacement.
bool NcadGfxMemorizeLayersAndLinetypes(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                                       MemorizeLines& layers, MemorizeLines& linetypes) {
  if (drawing == nullptr) return false;
  // Without the layers the linetypes are not memorised either.
  return memorizeLayers(featureTable, drawing, emptyFirst, layers) &&
         memorizeLinetypes(featureTable, drawing, emptyFirst, linetypes);
}

bool NcadGfxMemorizeTextStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                               MemorizeLines& lines) {
  return memorizeStyles<TextStyleTableDbImpl, AcadTextStyleInfo>(
      featureTable, drawing, emptyFirst, lines, &readTextStyles,
      [](const AcadTextStyleInfo& first, const AcadTextStyleInfo& second) { return first.IsEqual(second); });
}

bool NcadGfxMemorizeDimStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                              MemorizeLines& lines) {
  return memorizeStyles<CDimStyleTableDbImpl, DimStyleRecord>(
      featureTable, drawing, emptyFirst, lines,
      [](AcDbDatabase* database, std::map<CString, DimStyleRecord>& styles) {
        NcadGfxReadDwgDimStyles(database, styles, nullptr);
      },
      [](const DimStyleRecord& first, const DimStyleRecord& second) { return first.IsEqual(second); });
}

// Compare serves as the equality test here: true sorts the style as identical.
bool NcadGfxMemorizeMLeaderStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                                  MemorizeLines& lines) {
  return memorizeStyles<CMLeaderStyleTableDbImpl, MLeaderStyleRecord>(
      featureTable, drawing, emptyFirst, lines,
      [](AcDbDatabase* database, std::map<CString, MLeaderStyleRecord>& styles) {
        NcadGfxReadDwgMLeaderStyles(database, styles, nullptr);
      },
      [](const MLeaderStyleRecord& first, const MLeaderStyleRecord& second) { return first.Compare(second); });
}

namespace FTE {

// The tables are taken by value because deleted ones are struck from the list. Given files mean a
// run without questions or report, as at login; without them the user picks the files, is asked
// about emptying and sees the report. An empty list of files, a cancelled dialog included, changes
// nothing and answers false.
bool MemorizeLayersStyles(std::vector<CString> featureTables, const std::vector<CString>* templateFiles) {
  const bool filesGiven = templateFiles != nullptr;
  std::vector<CString> files = filesGiven ? *templateFiles : pickDrawingFiles();
  if (files.empty()) return false;
  // All files are checked before the lock is taken, so one refused file stops the run before any
  // table is changed.
  for (const CString& file : files)
    if (const CString refusal = SyncRecordRefusal(file); !refusal.IsEmpty()) {
      // The login's synchronisation says on its own line that its run did not complete.
      if (filesGiven) ReportStandardsMessage(refusal);
      else NoteCommandRefusalInBox(adsw_acadMainWnd(), refusal, MB_OK | MB_ICONERROR);
      return false;
    }
  // Held until the function returns, so it spans the question to the user and the work on every
  // table.
  StandardsWriteLock lock(loggedInUserName());
  if (!lock.held()) {
    ReportStandardsMessage(lock.RefusalText() + L" Nothing was memorised; please try again later.");
    return false;
  }
  // A table another session deleted since it was listed would get style tables and a history
  // without its features, which a later table of its name would take.
  const std::size_t listed = featureTables.size();
  std::erase_if(featureTables, [](const CString& table) {
    if (ftdb::TableExists(ftdb::kTablePrefix + table.str())) return false;
    ReportStandardsMessage(L"The standards database holds no feature table '" + table +
                           L"'; nothing was memorised into it.");
    return true;
  });
  if (featureTables.empty()) return false;
  // Given files always replace the stored standards; picked files do so only if the user agrees.
  // The one answer holds for every table.
  const bool empty = filesGiven || askToEmpty();
  CProgressDlg* progress = CProgressDlg::Open(true);
  if (progress) progress->SetRange(static_cast<int>(featureTables.size()));
  TableLines lines;
  bool everyTable = true;
  for (std::size_t i = 0; i < featureTables.size(); ++i) {
    if (progress) {
      progress->SetPosition(static_cast<int>(i));
      progress->AddLine(L"Writing into feature table:" + featureTables[i] + L"...", false);
    }
    // memorizeTable is called before the earlier result is looked at, so a table that fails does
    // not keep the following ones from being tried.
    everyTable = memorizeTable(featureTables[i], files, empty, lines) && everyTable;
  }
  CProgressDlg::Close();
  if (!filesGiven) showReport(files, featureTables, lines);
  // A table struck from the list also makes the answer false: with 3 listed, 1 deleted and 2
  // memorised well, the sizes are 2 and 3.
  return everyTable && featureTables.size() == listed;
}

}  // namespace FTE
