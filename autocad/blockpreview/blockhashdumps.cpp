#include "autocad/blockpreview/blockhashdumps.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/symbology/libraryblocks.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/featuretable.h"
#include "platform/win/pathresolve.h"

namespace {

using acadgfx::Opened;

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The dumps run inside a command: the screen is brought up to date at their start and end.
void RefreshDisplay() {
  acedUpdateDisplay();
  acedRedraw(nullptr, 0);
}

bool IsSpaceName(const CString& name) {
  return name == L"*Model_Space" || name == L"*Paper_Space" || name == L"*Paper_Space0";
}

// Erasures of the scratch drawing are not worth undoing.
void EraseWithoutUndo(AcDbObject& object, AcDbDatabase* database) {
  const bool recording = database->undoRecording();
  database->disableUndoRecording(true);
  object.erase();
  database->disableUndoRecording(!recording);
}

void EraseBlockEntities(const AcDbBlockTableRecord& record, AcDbDatabase* database) {
  for (const AcDbObjectId& id : record.nwEntityIds()) {
    Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForWrite) == Acad::eOk) EraseWithoutUndo(*entity.get(), database);
  }
}

CString DigestText(const BlockChecksum& digest) {
  CString text;
  text.Format(L"%8lX, %8lX, %8lX, %8lX, %8lX", digest[0], digest[1], digest[2], digest[3], digest[4]);
  return text;
}

// A dump that could not do all its work says why on the command line and fails its command.
void ReportFailure(const CString& line) {
  acutPrintf(L"\n %s \n", line.GetString());
  nw::ed::commandProcessor().noteFailed(line.GetString());
}


}  // namespace

void ReportUnreadLibrary(const CString& libraryPath) { ReportFailure(L"Can not read the block library " + libraryPath); }

namespace {

// The library read for a dump; null, after its line, when it cannot be read.
std::unique_ptr<AcDbDatabase> ReadLibrary(const CString& libraryPath) {
  Acad::ErrorStatus status = Acad::eOk;
  std::unique_ptr<AcDbDatabase> library =
      acadgfx::ReadSideDatabase(libraryPath, AcDbDatabase::kForReadAndReadShare, status);
  if (!library) ReportUnreadLibrary(libraryPath);
  return library;
}

// A results file that is a library the dump reads or the drawing's own file would replace it:
// the dump is refused, naming both, before anything is written.
bool RefuseResultsOverReadFile(const CString& resultsPath, const std::vector<CString>& libraries) {
  for (const CString& library : libraries) {
    if (!SameFileOnDisk(resultsPath, library)) continue;
    ReportFailure(L"Can not open: " + resultsPath + L": it is the block library " + library);
    return true;
  }
  const CString drawing = AcadGfxGetDatabaseFileName(WorkingDatabase());
  if (drawing.IsEmpty() || !SameFileOnDisk(resultsPath, drawing)) return false;
  ReportFailure(L"Can not open: " + resultsPath + L": it is the drawing " + drawing);
  return true;
}

// The resolved libraries of the table's block features that attach one, once per such feature.
std::vector<CString> FeatureTableLibraries(const FeatureTable& table) {
  std::vector<CString> libraries;
  for (const std::unique_ptr<Feature>& feature : table.Features()) {
    if (!feature->Symbology.Check(bAttachLibrary)) continue;
    CString libraryPath;
    if (ResolveBlockLibraryPath(CString(feature->Symbology.rec.elm.cell.cCellLibNameA), libraryPath))
      libraries.push_back(libraryPath);
  }
  return libraries;
}

// The drawing the dumps copy the blocks into, a new one as a fresh drawing is, the working
// database while it lasts: the user's drawing is never emptied, and a save writes it as it was.
class ScratchDrawing {
 public:
  ScratchDrawing() : working_(&drawing_) {}

 private:
  AcDbDatabase drawing_{true, true};
  acadgfx::WorkingDatabaseSwitch working_;
};

bool OpenResults(CStdioFile& file, const CString& path) {
  return file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText) != FALSE;
}

// Closes the results; a dump whose lines did not all reach the file (a full disk, a file-size
// limit) fails naming it instead of passing with results cut short.
void CloseResults(CStdioFile& file, bool allWritten, const CString& path) {
  try {
    file.Close();
  } catch (CFileException&) {
    allWritten = false;
  }
  if (!allWritten) ReportFailure(L"Can not write: " + path);
}

// What a library dump does with a block once it has both digests.
enum class CopyAfterDump { Erase, Keep };

struct LibraryCounts {
  int blocks = 0;
  int errors = 0;
};

// One library block: its digest, its copy's digest, the results line, and the report of a copy
// that hashes differently.
struct BlockDump {
  CStdioFile& results;
  const CString& libraryPath;
  const CString& libraryTitle;
  AcDbDatabase* library;
  std::function<void(const CString& blockName)> reportDifference;
  CopyAfterDump copy;
  LibraryCounts& counts;
  bool& allWritten;

  void Run(AcDbSymbolTableIterator& iterator) const {
    AcDbDatabase* drawing = WorkingDatabase();
    EmptyDrawingBlocks(drawing);
    CString name;
    BlockChecksum libraryDigest{};
    {
      Opened<AcDbBlockTableRecord> record;
      if (iterator.getRecord(record.out(), AcDb::kForRead) != Acad::eOk) return;
      const ACHAR* recordName = nullptr;
      if (record->getName(recordName) != Acad::eOk || !recordName) return;
      name = recordName;
      if (IsSpaceName(name)) return;
      ++counts.blocks;
      libraryDigest = ComputeBlockChecksum(record.get(), library);
    }
    // A block that cannot be copied stays counted but gets no line. The feature-table dump takes
    // the copy's answer; the one-library dump looks whether the drawing holds the block.
    if (!InsertFeatureBlock(libraryPath, name) && copy == CopyAfterDump::Erase) return;
    Opened<AcDbBlockTable> table;
    if (!drawing || drawing->getBlockTable(table.out(), AcDb::kForWrite) != Acad::eOk) return;
    Opened<AcDbBlockTableRecord> copied;
    if (table->getAt(name, copied.out(), AcDb::kForWrite) != Acad::eOk) return;
    const BlockChecksum drawingDigest = ComputeBlockChecksum(copied.get(), drawing);
    if (drawingDigest != libraryDigest) {
      reportDifference(name);
      ++counts.errors;
    }
    if (!WriteBlockHashLine(results, name, libraryTitle, libraryDigest, drawingDigest)) allWritten = false;
    if (copy == CopyAfterDump::Erase) {
      EraseBlockEntities(*copied.get(), drawing);
      copied->erase();
    }
  }
};

// Dumps every block of the library's block table; false when the table cannot be had.
bool DumpLibraryBlocks(const BlockDump& dump) {
  Opened<AcDbBlockTable> table;
  if (dump.library->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbSymbolTableIterator* rawIterator = nullptr;
  if (table->newIterator(rawIterator, true, true) != Acad::eOk || !rawIterator) return false;
  const std::unique_ptr<AcDbSymbolTableIterator> iterator(rawIterator);
  for (; !iterator->done(); iterator->step()) dump.Run(*iterator);
  return true;
}

void DiscardLibrary(std::unique_ptr<AcDbDatabase>& library) {
  library->closeInput(true);
  library.reset();
}

}  // namespace

bool WriteBlockHashLine(CStdioFile& file, const CString& blockName, const CString& libraryTitle,
                        const BlockChecksum& libraryDigest, const BlockChecksum& drawingDigest) {
  try {
    file.WriteString((blockName + L"\t" + libraryTitle + L"\t" + DigestText(libraryDigest) + L"\t" +
                      DigestText(drawingDigest) + L"\n")
                         .GetString());
  } catch (CFileException&) {
    return false;
  }
  return true;
}

bool EmptyDrawingBlocks(AcDbDatabase* database) {
  if (!database) return false;
  Opened<AcDbBlockTable> table;
  if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbSymbolTableIterator* rawIterator = nullptr;
  if (table->newIterator(rawIterator, true, true) != Acad::eOk || !rawIterator) return false;
  const std::unique_ptr<AcDbSymbolTableIterator> iterator(rawIterator);
  for (; !iterator->done(); iterator->step()) {
    Opened<AcDbBlockTableRecord> record;
    if (iterator->getRecord(record.out(), AcDb::kForWrite) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    if (record->getName(name) != Acad::eOk || !name) continue;
    EraseBlockEntities(*record.get(), database);
    // The spaces stay: a drawing cannot be without them.
    if (!record->isLayout()) record->erase();
  }
  return true;
}

CString ExtractFileName(const CString& path, bool withoutExtension) {
  const CString fileName = GetPathFileName(path);
  const int dot = path.ReverseFind(L'.');
  if (!withoutExtension || dot < 0) return fileName;
  const int fileStart = path.GetLength() - fileName.GetLength();
  return dot >= fileStart ? path.Mid(fileStart, dot - fileStart) : CString();
}

void WriteFeatureTableBlockHashes(const CString& featureTableName, const CString& resultsFile) {
  const std::unique_ptr<FeatureTable> table(new (std::nothrow) FeatureTable(0));
  if (!table) {
    ReportFailure(L"Feature table " + featureTableName + L" was not initialized");
    return;
  }
  if (!table->Load(featureTableName)) {
    ReportFailure(L"Feature table " + featureTableName + L" was not imported");
    return;
  }
  const std::vector<CString> libraries = FeatureTableLibraries(*table);
  if (RefuseResultsOverReadFile(resultsFile, libraries)) return;
  CStdioFile results;
  if (!OpenResults(results, resultsFile)) {
    ReportFailure(L"Can not open: " + resultsFile);
    return;
  }
  const ScratchDrawing scratch;
  RefreshDisplay();
  LibraryCounts totals;
  bool allWritten = true;
  for (const CString& libraryPath : libraries) {
    const CString title = ExtractFileName(libraryPath, true);
    // A library that cannot be read is named and left out; the other libraries are still dumped.
    std::unique_ptr<AcDbDatabase> library = ReadLibrary(libraryPath);
    if (!library) continue;
    LibraryCounts counts;
    const auto report = [&title](const CString& block) {
      acutPrintf(L"\n Error in library %s, block: %s \n", title.GetString(), block.GetString());
    };
    const BlockDump dump{results, libraryPath, title, library.get(), report, CopyAfterDump::Erase, counts, allWritten};
    if (!DumpLibraryBlocks(dump)) {
      ReportUnreadLibrary(libraryPath);
      continue;
    }
    acutPrintf(L"\n Library %s: Total count = %ld Total errors = %ld  \n ", libraryPath.GetString(), counts.blocks,
               counts.errors);
    totals.blocks += counts.blocks;
    totals.errors += counts.errors;
    DiscardLibrary(library);
  }
  acutPrintf(L"\n******************************\n Feature table %s: \n Total elements = %ld \n Total errors = %ld  \n ",
             featureTableName.GetString(), totals.blocks, totals.errors);
  CloseResults(results, allWritten, resultsFile);
  RefreshDisplay();
}

void WriteLibraryBlockHashes(const CString& libraryPath) {
  // The library is read first: one that cannot be read leaves the drawing and the results of
  // the last dump as they were.
  std::unique_ptr<AcDbDatabase> library = ReadLibrary(libraryPath);
  if (!library) return;
  const CString resultsPath(nw::wideFromPath(nw::mapFixedWindowsPath(kLibraryHashResultsPath)).c_str());
  if (RefuseResultsOverReadFile(resultsPath, {libraryPath})) return;
  CStdioFile results;
  if (!OpenResults(results, resultsPath)) {
    ReportFailure(CString(L"Can not open: ") + kLibraryHashResultsPath);
    return;
  }
  const ScratchDrawing scratch;
  RefreshDisplay();
  const CString title = ExtractFileName(libraryPath, true);
  LibraryCounts counts;
  bool allWritten = true;
  const auto report = [](const CString& block) { acutPrintf(L"\n Error in block: %s \n", block.GetString()); };
  const BlockDump dump{results, libraryPath, title, library.get(), report, CopyAfterDump::Keep, counts, allWritten};
  if (!DumpLibraryBlocks(dump)) {
    library.reset();
    RefreshDisplay();
    ReportUnreadLibrary(libraryPath);
    return;
  }
  acutPrintf(L"\n Total count = %ld \n Total errors = %ld  \n ", counts.blocks, counts.errors);
  CloseResults(results, allWritten, kLibraryHashResultsPath);
  DiscardLibrary(library);
  RefreshDisplay();
}
