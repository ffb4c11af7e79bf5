// The checksums of block library drawings, kept in memory and in one cache file per library,
// and the comparison of a drawing's block with its library.
//
// A library's checksums (BlockLibraryEntry) are made once by reading the drawing and hashing
// every named block (spaces and "*U" blocks left out), then written to
// "BlockLibCache/<path with ".dwg" made ".ini" and "\", "/", ":" and " " made "_">" in the client
// data folder as tagged text:
//   <General> <FullDwgLibFileName>path</…> <CacheTimestampMs>month clock</…> </General>
//   <Data> <BlockData><BlockName>name</…><BlockHash>w1,w2,w3,w4,w5\n</…></BlockData> … </Data>
// A cache file is given its library's file date when written and is used while the library
// still has that date, and only for the library it names (two paths may give one file name: the
// later library's is then written over it); an entry in memory is made again when its library
// file changes on disk. The current drawing's checksums are kept by block name until
// ClearBlockLibraryCache or ForgetDrawingBlockDigest.
//
// CompareBlockWithLibrary gives 1 when the working drawing's block and the library's
// definition have equal checksums, else 0 (also for any failure): mode 0 compares with the
// block of that name in the library, mode 1 with the whole model space of a library drawing
// that is the block itself (an unresolvable library prints "Can not find library file : %s"
// then). Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "autocad/symbology/blockchecksum.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"
#include "platform/win/wintypes.h"

class AcDbBlockTable;

class BlockLibraryEntry {
 public:
  // The digest of the block (its name in any case); when there is none and computing is allowed
  // with a database, the block's definition there is hashed and kept. Null when neither gives one.
  const BlockChecksum* GetBlockDigest(const CString& blockName, bool compute, AcDbDatabase* database);
  // Forgets the block's digest, kept under its name in any case.
  void ForgetBlockDigest(const CString& blockName);
  // Hashes every named block of the database; false when its block table cannot be walked.
  bool HashAllBlocks(AcDbDatabase* database);
  // Reads the library drawing and hashes it; false when it cannot be read.
  bool BuildFromLibrary(const CString& libraryPath);
  // Takes the cache file of the library; false when it is missing, unreadable, not whole (a
  // damaged file), dated otherwise than the library, or made for another library whose path
  // gives the same file name.
  bool LoadFile(const CString& cacheFilePath, const CString& libraryPath);
  // Writes the cache file, dated as the library was when read; false (after the message box "Can not open/create file %s !!!") when
  // it cannot be written.
  bool SaveFile(const CString& cacheFilePath) const;
  void Clear();
  // The cache file text of the entry.
  CString CacheText() const;

  CString fileName;
  CString fullFileName;
  DWORD stamp = 0;
  // When the library file was last written as the checksums were made.
  std::filesystem::file_time_type libraryWritten{};
  std::map<CString, std::unique_ptr<BlockChecksum>> digests;
};

class BlockLibraryCache {
 public:
  // The library's entry (path compared without case): from memory while the library file is
  // unchanged, else from its cache file, else read from the drawing (and the cache file
  // written). Null when none of them gives one.
  BlockLibraryEntry* GetLibrary(const CString& libraryPath);
  // The block table of that library drawing, opened for read (the caller closes it); the
  // drawing stays open (others may read it too) until another library is asked for. Null when
  // it cannot be read.
  AcDbBlockTable* OpenLibraryBlockTable(const CString& libraryPath);
  void ForgetDrawingBlockDigest(const CString& blockName) { drawingEntry.ForgetBlockDigest(blockName); }

  CString openLibraryPath;
  std::unique_ptr<AcDbDatabase> openLibrary;
  BlockLibraryEntry drawingEntry;
  std::vector<std::unique_ptr<BlockLibraryEntry>> libraries;
};

BlockLibraryCache& GetBlockLibraryCache();
// Forgets the working drawing's checksums; the libraries' stay.
void ClearBlockLibraryCache();
// The cache file of a library path; empty when the client data folder cannot be made (the
// library is then read without a cache file).
CString BlockLibraryCacheFilePath(const CString& libraryPath);

int CompareBlockWithLibrary(const CString& blockName, const CString& library, int mode);
