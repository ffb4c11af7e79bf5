/*
 * Computes checksums of block definitions, caches them, and compares a drawing's block with a
 * library's through them. In mode 0 CompareBlockWithLibrary takes the drawing's checksum from
 * drawingEntry and the library's from GetLibrary, which tries memory, then the cache file, then
 * the library itself. In other modes it compares the block with the model space of a library
 * drawing kept open between calls. The cache is process-wide and drawingEntry goes by block name
 * alone, so it has to be cleared before another drawing is compared, and a changed block
 * forgotten.
 */
#include "autocad/scan/blocklibrarycache.h"

#include <optional>
#include <string>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/taggedtext.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edprint.h"
#include "platform/mfc/afxstdio.h"
#include "platform/ui/msgbox.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/base/timedate.h"

namespace {

// An unsigned 32-bit decimal number; none for any other text.
std::optional<DWORD> ReadWord(CString text) {
  // CacheText ends the checksum words with a line feed, so the last word may arrive with it and is
  // trimmed here.
  text.Trim();
  if (text.IsEmpty()) return std::nullopt;
  std::uint64_t value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
    // 4294967295 passes, 4294967296 is refused.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<DWORD>(value);
}

// Counts occurrences that do not overlap. The part must not be empty: the search would then find
// the same place again and not end.
std::size_t CountOf(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The checksums a cache file's text holds by block name; none when the text is not whole (cut
// short, an entry broken or missing its name, a checksum word that is no number), as a damaged
// file would give: its checksums are then not used.
std::optional<std::map<CString, std::unique_ptr<BlockChecksum>>> ReadCachedDigests(const std::wstring& whole) {
  if (CountOf(whole, L"<Data>") != 1 || CountOf(whole, L"</Data>") != 1) return std::nullopt;
  const std::wstring data = GetTaggedValue(whole, L"Data");
  const std::vector<std::wstring> entries = GetTaggedValues(data, L"BlockData");
  // An entry that lost its opening or closing tag makes the counts differ, and the whole text is
  // refused rather than read without that block.
  if (entries.size() != CountOf(data, L"<BlockData>") || entries.size() != CountOf(data, L"</BlockData>"))
    return std::nullopt;
  std::map<CString, std::unique_ptr<BlockChecksum>> digests;
  for (const std::wstring& entry : entries) {
    const CString name = GetTaggedValue(entry, L"BlockName").c_str();
    std::vector<CString> words;
    SplitString(GetTaggedValue(entry, L"BlockHash").c_str(), L",", words);
    auto digest = std::make_unique<BlockChecksum>();
    if (name.IsEmpty() || words.size() != digest->size()) return std::nullopt;
    for (std::size_t i = 0; i < digest->size(); ++i) {
      const std::optional<DWORD> word = ReadWord(words[i]);
      if (!word) return std::nullopt;
      (*digest)[i] = *word;
    }
    digests[name] = std::move(digest);
  }
  // A whole text without entries gives an empty map, not none: a library without blocks is a valid
  // result.
  return digests;
}

CString AfterLastSeparator(const CString& path) { return GetPathFileName(path); }

// HashAllBlocks passes over these names: the layout spaces, and the anonymous blocks starting with
// *U, whose numbered names do not identify the same block from one drawing to the next.
bool Skipped(const CString& name) {
  return name == L"*Model_Space" || name == L"*Paper_Space" || name == L"*Paper_Space0" || name.Left(2) == L"*U";
}

AcDbObjectId BlockId(AcDbDatabase* database, const CString& name) {
  AcDbObjectId id;
  acadgfx::Opened<AcDbBlockTable> table;
  if (database && database->getBlockTable(table.out(), AcDb::kForRead) == Acad::eOk) table->getAt(name, id);
  return id;
}

}  // namespace

// --- BlockLibraryEntry ----------------------------------------------------------------------

void BlockLibraryEntry::Clear() {
  // The stamp and libraryWritten are not reset here; BuildFromLibrary and LoadFile set them along
  // with the names.
  digests.clear();
  fileName.Empty();
  fullFileName.Empty();
}

// Looks for the exact name, then for one differing in case, and computes the checksum only when
// asked to and given a database. The entry owns the result: the pointer holds until that checksum
// is dropped or replaced. Once stored, a checksum is returned without looking at the block again,
// so a changed block has to go through ForgetBlockDigest first.
const BlockChecksum* BlockLibraryEntry::GetBlockDigest(const CString& blockName, bool compute, AcDbDatabase* database) {
  if (const auto known = digests.find(blockName); known != digests.end()) return known->second.get();
  // Block names know no case: "valve" in a drawing is the library's "VALVE".
  for (const auto& [name, digest] : digests)
    if (name.CompareNoCase(blockName) == 0) return digest.get();
  if (!compute || !database) return nullptr;
  const AcDbObjectId id = BlockId(database, blockName);
  if (id.isNull()) return nullptr;
  acadgfx::Opened<AcDbBlockTableRecord> record;
  if (record.open(id, AcDb::kForRead) != Acad::eOk) return nullptr;
  auto digest = std::make_unique<BlockChecksum>(ComputeBlockChecksum(record.get(), database));
  return (digests[blockName] = std::move(digest)).get();
}

void BlockLibraryEntry::ForgetBlockDigest(const CString& blockName) {
  // Removes the name in any case, as GetBlockDigest finds it in any case; an entry left under
  // another spelling would go on answering for the changed block.
  std::erase_if(digests, [&](const auto& entry) { return entry.first.CompareNoCase(blockName) == 0; });
}

bool BlockLibraryEntry::HashAllBlocks(AcDbDatabase* database) {
  Clear();
  if (!database) return false;
  acadgfx::Opened<AcDbBlockTable> table;
  if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  // The ids are copied out so that the table can be closed before the records are opened one by
  // one.
  const std::vector<AcDbObjectId> records = table->nwRecordIds();
  table.reset();
  for (AcDbObjectId id : records) {
    acadgfx::Opened<AcDbBlockTableRecord> record;
    std::wstring name;
    // A record that does not open or has no readable name is passed over without failing the walk;
    // its block then counts as not in the library.
    if (record.open(id, AcDb::kForRead) != Acad::eOk || record->getName(name) != Acad::eOk) continue;
    const CString blockName(name.c_str());
    if (Skipped(blockName)) continue;
    digests[blockName] = std::make_unique<BlockChecksum>(ComputeBlockChecksum(record.get(), database));
  }
  return true;
}

bool BlockLibraryEntry::BuildFromLibrary(const CString& libraryPath) {
  if (libraryPath.IsEmpty()) return false;
  // Taken before the library is read: if the file is changed during the read, its later date
  // differs from this one and GetLibrary reads it again.
  const auto written = GetFileWriteTime(libraryPath);
  Acad::ErrorStatus status = Acad::eOk;
  const auto library = acadgfx::ReadSideDatabase(libraryPath, AcDbDatabase::kForReadAndWriteNoShare, status);
  if (!library || !HashAllBlocks(library.get())) return false;
  // The names are set after HashAllBlocks, which clears them at its start.
  fullFileName = libraryPath;
  fileName = AfterLastSeparator(libraryPath);
  stamp = GetMonthClockMs();
  // A date that could not be read becomes the default file time, which SaveFile takes as no date
  // to give the cache file.
  libraryWritten = written.value_or(std::filesystem::file_time_type{});
  return true;
}

// Fills the entry only after the path, the file dates and the checksums have passed; a refused
// file leaves the entry untouched, and GetLibrary goes on to build it from the library.
bool BlockLibraryEntry::LoadFile(const CString& cacheFilePath, const CString& libraryPath) {
  CString text;
  if (!ReadTextFile(cacheFilePath, text)) return false;
  const std::wstring whole(text.GetString());
  const CString library = GetTaggedValue(whole, L"FullDwgLibFileName").c_str();
  // Paths that differ only in the characters the file name replaces share the file.
  if (library != libraryPath) return false;
  // A missing or broken stamp counts as 0 and does not refuse the file, since the file dates below
  // decide.
  const DWORD storedStamp = ReadWord(GetTaggedValue(whole, L"CacheTimestampMs").c_str()).value_or(0);
  if (GetFileMonthClockMs(library) == 0) return false;
  // The file times decide, not the month clock, which starts again every month: the cache file
  // is given its library's date when written (SaveFile).
  const auto libraryTime = GetFileWriteTime(library);
  const auto cacheTime = GetFileWriteTime(cacheFilePath);
  if (!libraryTime || !cacheTime || *libraryTime != *cacheTime) return false;
  auto cached = ReadCachedDigests(whole);
  if (!cached) return false;
  digests = std::move(*cached);
  stamp = storedStamp;
  fullFileName = library;
  fileName = AfterLastSeparator(library);
  libraryWritten = *libraryTime;
  return true;
}

CString BlockLibraryEntry::CacheText() const {
  CString stampText;
  stampText.Format(L"%lu", static_cast<unsigned long>(stamp));
  const std::wstring general =
      MakeTaggedValue(L"General", L"\r\n" + MakeTaggedValue(L"FullDwgLibFileName", std::wstring(fullFileName)) + L"\r\n" +
                                      MakeTaggedValue(L"CacheTimestampMs", std::wstring(stampText)));
  std::wstring pieces = L"\r\n";
  // ReadCachedDigests reads this form back, so tags and word count must change in both places. A
  // block's five checksum words are joined by commas, such as 1,2,3,4,5.
  for (const auto& [name, digest] : digests) {
    CString words;
    words.Format(L"%lu,%lu,%lu,%lu,%lu\n", static_cast<unsigned long>((*digest)[0]),
                 static_cast<unsigned long>((*digest)[1]), static_cast<unsigned long>((*digest)[2]),
                 static_cast<unsigned long>((*digest)[3]), static_cast<unsigned long>((*digest)[4]));
    pieces += MakeTaggedValue(L"BlockData", MakeTaggedValue(L"BlockName", std::wstring(name)) +
                                                MakeTaggedValue(L"BlockHash", std::wstring(words))) +
              L"\r\n";
  }
  return CString((general + L"\r\n" + MakeTaggedValue(L"Data", pieces)).c_str());
}

bool BlockLibraryEntry::SaveFile(const CString& cacheFilePath) const {
  // A file that does not open and an exception while writing end in the same handler, which shows
  // the message and returns false. GetLibrary goes on either way: the checksums are in memory, and
  // only the next session has to read the library again.
  try {
    CStdioFile file;
    if (!file.Open(cacheFilePath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) throw 0;
    file.WriteString(CacheText());
    // Closed before its date is set, since a later write would give the file a new date and
    // LoadFile would refuse it.
    file.Close();
    // The file carries its library's date: a library put in its place, even by a file written
    // before this one, no longer has that date.
    if (libraryWritten != std::filesystem::file_time_type{}) SetFileWriteTime(cacheFilePath, libraryWritten);
    return true;
  } catch (...) {
    CString message;
    message.Format(L"Can not open/create file %s !!!", cacheFilePath.GetString());
    MessageBoxW(nullptr, message, L"Normwright", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
}

// --- BlockLibraryCache ----------------------------------------------------------------------

CString BlockLibraryCacheFilePath(const CString& libraryPath) {
  // The whole path becomes one file name: C:\Lib\a b.dwg gives C__Lib_a_b.ini. C:\Lib\a_b.dwg
  // gives the same name, which is why LoadFile compares the full path stored inside.
  CString name = libraryPath;
  name.Replace(L".dwg", L".ini");
  name.Replace(L".dxf", L".ini");
  for (const wchar_t replaced : {L'\\', L'/', L':', L' '}) name.Replace(replaced, L'_');
  const CString folder = GetClientDataFolder(L"BlockLibCache", true);
  return folder.IsEmpty() ? CString() : folder + L"/" + name;
}

// Returns an entry the cache owns, or null when the library cannot be read. The pointer holds
// until a later call finds the library changed and erases its entry, so callers should not keep
// it.
BlockLibraryEntry* BlockLibraryCache::GetLibrary(const CString& libraryPath) {
  const auto written = GetFileWriteTime(libraryPath);
  for (auto it = libraries.begin(); it != libraries.end(); ++it) {
    // Paths are compared without case. A library whose date cannot be read now keeps the checksums
    // already in memory.
    if ((*it)->fullFileName.CompareNoCase(libraryPath) != 0) continue;
    // A library changed on disk since its checksums were made is read again.
    if (!written || *written == (*it)->libraryWritten) return it->get();
    // Erasing invalidates the iterator, so the loop must end here; the code below then makes a new
    // entry.
    libraries.erase(it);
    break;
  }
  const CString cacheFile = BlockLibraryCacheFilePath(libraryPath);
  auto entry = std::make_unique<BlockLibraryEntry>();
  // Without a cache folder the path is empty; the library is then read directly and no file is
  // written.
  if (!cacheFile.IsEmpty() && entry->LoadFile(cacheFile, libraryPath)) {
    libraries.push_back(std::move(entry));
    return libraries.back().get();
  }
  if (!entry->BuildFromLibrary(libraryPath)) return nullptr;
  if (!cacheFile.IsEmpty()) entry->SaveFile(cacheFile);
  libraries.push_back(std::move(entry));
  return libraries.back().get();
}

AcDbBlockTable* BlockLibraryCache::OpenLibraryBlockTable(const CString& libraryPath) {
  if (libraryPath.IsEmpty() || libraryPath.CompareNoCase(openLibraryPath) != 0 || !openLibrary) {
    // The old library is released and its path emptied before the read, so after a failure no path
    // is left that names a library not open.
    openLibrary.reset();
    openLibraryPath.Empty();
    Acad::ErrorStatus status = Acad::eOk;
    // Read with sharing: the library stays open here and others may still read it.
    openLibrary = acadgfx::ReadSideDatabase(libraryPath, AcDbDatabase::kForReadAndReadShare, status);
    if (!openLibrary) return nullptr;
    openLibraryPath = libraryPath;
  }
  // The table is handed over open for reading and belongs to openLibrary: the caller closes it,
  // and has to do so before a call with another path releases that database.
  AcDbBlockTable* table = nullptr;
  if (openLibrary->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  return table;
}

BlockLibraryCache& GetBlockLibraryCache() {
  static BlockLibraryCache cache;
  return cache;
}

// Drops the drawing's checksums only; library entries stay, as GetLibrary checks them against the
// file's date.
void ClearBlockLibraryCache() { GetBlockLibraryCache().drawingEntry.digests.clear(); }

// Returns 1 when the checksums are equal and 0 otherwise; a missing block, an unreadable library
// and an exception also give 0, so 0 does not prove that the blocks differ.
int CompareBlockWithLibrary(const CString& blockName, const CString& library, int mode) {
  try {
    BlockLibraryCache& cache = GetBlockLibraryCache();
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (mode == 0) {
      const BlockChecksum* drawing = cache.drawingEntry.GetBlockDigest(blockName, true, working);
      if (!drawing) return 0;
      const BlockChecksum drawingDigest = *drawing;
      CString path;
      if (!ResolveBlockLibraryPath(library, path)) path = library;
      BlockLibraryEntry* entry = cache.GetLibrary(path);
      if (!entry) return 0;
      // Nothing is computed here: a block without a checksum in the library's entry counts as
      // different.
      const BlockChecksum* libraryDigest = entry->GetBlockDigest(blockName, false, nullptr);
      return libraryDigest && *libraryDigest == drawingDigest ? 1 : 0;
    }
    // In the other modes the library drawing as a whole stands for the block. The drawing's
    // checksum is computed afresh, not taken from drawingEntry, so it shows the block as it is
    // now.
    const AcDbObjectId blockId = BlockId(working, blockName);
    if (blockId.isNull()) return 0;
    BlockChecksum drawingDigest;
    {
      // The inner scope closes the drawing's record before the library is opened.
      acadgfx::Opened<AcDbBlockTableRecord> record;
      if (record.open(blockId, AcDb::kForRead) != Acad::eOk) return 0;
      drawingDigest = ComputeBlockChecksum(record.get(), working);
    }
    CString path;
    if (!SymbologyBlocks::ResolveLibraryPath(library, path))
      acutPrintf(L"Can not find library file : %s \r\n", library.GetString());
    acadgfx::Opened<AcDbBlockTable> table(cache.OpenLibraryBlockTable(path));
    if (!table) return 0;
    AcDbObjectId modelSpace;
    if (table->getAt(L"*Model_Space", modelSpace) != Acad::eOk) return 0;
    table.reset();
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(modelSpace, AcDb::kForRead) != Acad::eOk) return 0;
    // The model space is hashed with its own database, openLibrary, as the block was with the
    // working one.
    return ComputeBlockChecksum(record.get(), cache.openLibrary.get()) == drawingDigest ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
