// Block pictures for the drafting palettes: a process-wide service that answers a picture of a
// library block from three places in turn.
//
//   1. its own cache of BMP files in the per-user folder "PreviewCache" (GetPreviewCacheFolder);
//   2. a ready-made picture beside the library, <library without extension>/<block>_<width>.bmp
//      (read at its own size, never written);
//   3. otherwise the library is read and every block of it (spaces and anonymous blocks
//      included, and the drawing's title standing for its model space) is rendered at the size
//      asked for into the cache in one pass; then the cache answers.
// A cache file carries the file date its library drawing had when drawn, and counts as missing
// once the library has another, so a changed or replaced library is drawn again. Results are new CBitmap objects the caller owns, or null. Sizes with a side of 0 or
// less give null. When the cache folder cannot be made nothing is cached (and nothing is
// written elsewhere). An exception inside GetPreview prints "Excepion in GetPreview()" on the
// command line and gives null.
//
// GetBlockPreviewService and GetBlockFileCache create their object on first use and destroy it
// at process exit (the service first); a call after that throws std::logic_error "Dead
// Reference Detected". Main thread only (creation alone is locked).
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/gdibitmap.h"
#include "platform/ui/windef.h"

class AcDbDatabase;

class CKelnBlockPreviewSvc {
 public:
  virtual ~CKelnBlockPreviewSvc() = default;
  // The database forms use the database's file name; null for a null database or one without
  // a file name.
  virtual CBitmap* GetModelSpacePreview(AcDbDatabase* database, CSize size) = 0;
  virtual CBitmap* GetPreview(AcDbDatabase* database, const CString& blockName, CSize size, bool regenerate) = 0;
  // "*Model_Space" of the drawing, without regenerating.
  virtual CBitmap* GetModelSpacePreview(const CString& drawingPath, CSize size) = 0;
  // With regenerate the cache is not asked (a ready-made picture still answers).
  virtual CBitmap* GetPreview(const CString& drawingPath, const CString& blockName, CSize size, bool regenerate) = 0;
};

class CKelnBlockCache {
 public:
  virtual ~CKelnBlockCache() = default;
  // The cached picture, `found` telling whether there was one.
  virtual CBitmap* LoadCachedBitmap(const CString& drawingPath, const CString& blockName, CSize size, bool& found) = 0;
};

class CKelnBlockFileCache : public CKelnBlockCache {
 public:
  CBitmap* LoadCachedBitmap(const CString& drawingPath, const CString& blockName, CSize size, bool& found) override;
  // Cache folder + "/" + key + ".bmp". The key is drawing path, block part, width and height run
  // together ("%s%s%d%d") with every "\", "/", ".", "-", ":", "+", " " and "*" removed, then "_"
  // and the CRC-32 (eight hex digits) of those four values kept apart, so that two requests that
  // read alike once the characters are gone still get files of their own. The block part is
  // "ModelSpaceBlock" when the block is named like the drawing's title (without case). Empty
  // when the cache folder cannot be made.
  static CString MakeCacheFilePath(const CString& drawingPath, const CString& blockName, CSize size);
};

CKelnBlockPreviewSvc* GetBlockPreviewService();
CKelnBlockFileCache* GetBlockFileCache();

// "<application data>/Kelnor Software/Normwright Client/AutoCAD/PreviewCache", made when
// missing; empty when it cannot be made (also when a file stands in its place).
CString GetPreviewCacheFolder();
