/*
 * Reaches open drawings through AutoCAD's document manager, works out the per-user data folder,
 * and reads an entity or a pattern file into plain values. Activation and look-up share one search
 * over the open documents, so both pick the same document for a path. The entity checksum needs
 * the document lock before it files anything. Failures come back as false, null or an empty or
 * shortened result, and the checksum and pattern reader also catch exceptions.
 */
#include "autocad/standards/standardsdocs.h"

#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/dwgchecksumfiler.h"
#include "autocad/symbology/blockchecksum.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edfindfile.h"
#include "platform/mfc/afxstdio.h"
#include "platform/win/fileops.h"
#include "platform/win/shellfolders.h"
#include "platform/win/pathresolve.h"

namespace {

// The pointer is borrowed from the document manager; only the iterator is owned and freed here.
AcApDocument* findOpenDocument(const CString& path) {
  std::unique_ptr<AcApDocumentIterator> documents(acDocManager->newAcApDocumentIterator());
  for (; !documents->done(); documents->step())
    if (path.CompareNoCase(documents->document()->fileName()) == 0) return documents->document();
  return nullptr;
}

// Application data is used only when the call succeeds and the path is not empty; otherwise the
// temporary folder takes its place.
CString clientDataBase() {
  wchar_t folder[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK &&
      folder[0] != L'\0')
    return folder;
  wchar_t temporary[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, temporary);
  CString base = temporary;
  // GetTempPathW ends its path with a backslash, while the caller appends text that begins with a
  // slash; trimming avoids a doubled separator.
  base.TrimRight(L"/\\");
  return base;
}

}  // namespace

bool ActivateDocumentByPath(const CString& path) {
  if (AcApDocument* document = findOpenDocument(path))
    return acDocManager->activateDocument(document, false) == Acad::eOk;
  return acDocManager->appContextOpenDocument(path) == Acad::eOk;
}

AcApDocument* FindDocumentByFileName(const CString& path) { return findOpenDocument(path); }

CString GetClientDataFolder(const CString& subFolder, bool create) {
  const CString folder = clientDataBase() + L"/Kelnor Software/Normwright Client/AutoCAD/" + subFolder;
  if (!create) return folder;
  const DWORD attributes = GetFileAttributesW(folder);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    // Something of that name is there: a folder serves, a user's file is never deleted for it.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folder : CString();
  // The folder may appear between the attribute check and this call, so "already exists" counts as
  // success.
  const int result = SHCreateDirectoryExW(nullptr, folder, nullptr);
  return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS ? folder : CString();
}

// The words are cleared first and again on an exception, so a false result never leaves a partial
// checksum behind. A block definition that does not open still gives true, with the entity's own
// five words only.
bool ComputeEntityChecksum(const AcDbEntity* entity, std::vector<std::uint32_t>& words) {
  words.clear();
  try {
    if (entity == nullptr) return false;
    acadgfx::DocumentLock lock(entity->database());
    if (!lock.granted()) return false;
    KnDwgFilerPlus filer;
    entity->dwgOut(&filer);
    if (filer.buffer().used() == 0) return false;
    const std::uint32_t* digest = filer.GetDigest();
    words.insert(words.end(), digest, digest + 5);
    if (const auto* reference = AcDbBlockReference::cast(entity)) {
      acadgfx::Opened<AcDbBlockTableRecord> block;
      if (block.open(reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        const BlockChecksum checksum = ComputeBlockChecksum(block.get(), entity->database());
        words.insert(words.end(), checksum.begin(), checksum.end());
      }
    }
    return true;
  } catch (...) {
    words.clear();
    return false;
  }
}

std::vector<CString> ReadHatchPatternNames() {
  std::vector<CString> names;
  try {
    AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
    // Without a working drawing the choice falls to acad.pat.
    const wchar_t* fileName = drawing != nullptr && drawing->measurement() ? L"acadiso.pat" : L"acad.pat";
    const auto found = nw::ed::findSupportFile(fileName, nw::ed::FindHint::PatternFile);
    if (!found) return names;
    CStdioFile file;
    if (!file.Open(CString(nw::wideFromPath(*found).c_str()), CFile::modeRead | CFile::typeText)) return names;
    CString line;
    while (file.ReadString(line)) {
      // For "*ANSI31, ANSI Iron" the star is at 0 and the comma at 7, so Mid(1, 6) gives "ANSI31".
      const int star = line.Find(L'*');
      if (star < 0) continue;
      const int comma = line.Find(L',', star + 1);
      if (comma > star) names.push_back(line.Mid(star + 1, comma - star - 1));
    }
  } catch (...) {
  }
  // After an exception part-way, the names read up to then are still returned.
  return names;
}
