#include "autocad/blockpreview/blockpreviewservice.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfximages.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/standardsdocs.h"
#include "kelnorlib/knmath.h"
#include "platform/cad/edprint.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/filepaths.h"

namespace {

// A bitmap file loaded at its own size into a new CBitmap; null when it cannot be loaded.
CBitmap* LoadBitmapFile(const CString& path) {
  HBITMAP handle = LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (!handle) return nullptr;
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->Attach(handle)) {
    DeleteObject(handle);
    return nullptr;
  }
  return bitmap.release();
}

// True when the picture is not of the drawing as it is now: a cached picture carries the date
// its drawing had when drawn, which a drawing written since, or another file put in its place,
// does not have. A drawing that cannot be examined leaves the picture in use.
bool StalePicture(const CString& picturePath, const CString& drawingPath) {
  const auto drawing = GetFileWriteTime(drawingPath);
  if (!drawing) return false;
  const auto picture = GetFileWriteTime(picturePath);
  return picture && *picture != *drawing;
}

// Writes the picture into the cache dated as its drawing.
void SaveCachedPicture(const nw::render::RgbImage& image, const CString& cacheFile,
                       const std::optional<std::filesystem::file_time_type>& drawingWritten) {
  if (SaveImageAsBmp(image, cacheFile) && drawingWritten) SetFileWriteTime(cacheFile, *drawingWritten);
}

CString ReadyMadePicturePath(const CString& drawingPath, const CString& blockName, CSize size) {
  CString fileName;
  fileName.Format(L"%s_%d.bmp", blockName.GetString(), static_cast<int>(size.cx));
  const CString extension = GetPathExtension(drawingPath);
  const CString folder = extension.IsEmpty() ? drawingPath : drawingPath.Left(drawingPath.GetLength() - extension.GetLength() - 1);
  return folder + L"/" + fileName;
}

bool UsableSize(CSize size) { return size.cx > 0 && size.cy > 0; }

// Renders every block of the library, and its model space under the drawing's title, into the
// cache at the size asked for. False when the drawing cannot be read.
bool RenderLibraryIntoCache(const CString& drawingPath, CSize size) {
  const auto drawingWritten = GetFileWriteTime(drawingPath);
  Acad::ErrorStatus status = Acad::eOk;
  const auto library = acadgfx::ReadSideDatabase(drawingPath, AcDbDatabase::kForReadAndReadShare, status);
  if (!library) return false;
  std::vector<CString> names = AcadGfxGetBlockNames(library.get());
  names.push_back(GetPathTitle(drawingPath));
  const auto image = CreateRgbImage(size.cx, size.cy, 32);
  if (!image) return false;
  for (const CString& name : names) {
    CString rendered = name;
    if (!AcadGfxGetBlockImage(*image, library.get(), rendered, size.cx, size.cy)) continue;
    const CString cacheFile = CKelnBlockFileCache::MakeCacheFilePath(drawingPath, name, size);
    if (!cacheFile.IsEmpty()) SaveCachedPicture(*image, cacheFile, drawingWritten);
  }
  return true;
}

class CKelnBlockPreviewCacheSvcImpl : public CKelnBlockPreviewSvc {
 public:
  explicit CKelnBlockPreviewCacheSvcImpl(CKelnBlockCache* cache) : cache_(cache) {}

  CBitmap* GetModelSpacePreview(AcDbDatabase* database, CSize size) override {
    return GetPreview(database, L"*Model_Space", size, false);
  }

  CBitmap* GetPreview(AcDbDatabase* database, const CString& blockName, CSize size, bool regenerate) override {
    if (!database) return nullptr;
    const ACHAR* fileName = nullptr;
    if (database->getFilename(fileName) != Acad::eOk || !fileName || !*fileName) return nullptr;
    return GetPreview(CString(fileName), blockName, size, regenerate);
  }

  CBitmap* GetModelSpacePreview(const CString& drawingPath, CSize size) override {
    return GetPreview(drawingPath, L"*Model_Space", size, false);
  }

  CBitmap* GetPreview(const CString& drawingPath, const CString& blockName, CSize size, bool regenerate) override {
    try {
      if (!UsableSize(size)) return nullptr;
      bool found = false;
      if (!regenerate)
        if (CBitmap* cached = cache_->LoadCachedBitmap(drawingPath, blockName, size, found)) return cached;
      if (CBitmap* readyMade = LoadBitmapFile(ReadyMadePicturePath(drawingPath, blockName, size))) return readyMade;
      if (!RenderLibraryIntoCache(drawingPath, size)) return nullptr;
      // Just written: taken even if the library changed while it was drawn.
      const CString cacheFile = CKelnBlockFileCache::MakeCacheFilePath(drawingPath, blockName, size);
      return cacheFile.IsEmpty() ? nullptr : LoadBitmapFile(cacheFile);
    } catch (...) {
      acutPrintf(L"Excepion in GetPreview()");
      return nullptr;
    }
  }

 private:
  CKelnBlockCache* cache_;
};

// One process-wide object of T: made on first use, destroyed at process exit, and refused
// after that.
template <typename T>
class ProcessObject {
 public:
  template <typename Make>
  static T* Get(Make make) {
    if (instance_) return instance_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (destroyed_) throw std::logic_error("Dead Reference Detected");
    if (!instance_) {
      instance_ = make();
      std::atexit(&Destroy);
    }
    return instance_;
  }

 private:
  static void Destroy() {
    delete instance_;
    instance_ = nullptr;
    destroyed_ = true;
  }
  static inline T* instance_ = nullptr;
  static inline bool destroyed_ = false;
  static inline std::mutex mutex_;
};

}  // namespace

CBitmap* CKelnBlockFileCache::LoadCachedBitmap(const CString& drawingPath, const CString& blockName, CSize size,
                                               bool& found) {
  found = false;
  const CString path = MakeCacheFilePath(drawingPath, blockName, size);
  if (path.IsEmpty() || StalePicture(path, drawingPath)) return nullptr;
  CBitmap* bitmap = LoadBitmapFile(path);
  found = bitmap != nullptr;
  return bitmap;
}

CString CKelnBlockFileCache::MakeCacheFilePath(const CString& drawingPath, const CString& blockName, CSize size) {
  const CString folder = GetPreviewCacheFolder();
  if (folder.IsEmpty()) return CString();
  const CString blockPart = GetPathTitle(drawingPath).CompareNoCase(blockName) == 0 ? CString(L"ModelSpaceBlock") : blockName;
  CString key;
  key.Format(L"%s%s%d%d", drawingPath.GetString(), blockPart.GetString(), static_cast<int>(size.cx),
             static_cast<int>(size.cy));
  for (const wchar_t removed : {L'\\', L'/', L'.', L'-', L':', L'+', L' ', L'*'}) key.Remove(removed);
  CString whole;
  whole.Format(L"%s\n%s\n%d\n%d", drawingPath.GetString(), blockPart.GetString(), static_cast<int>(size.cx),
               static_cast<int>(size.cy));
  const std::string bytes = nw::toUtf8(std::wstring_view(whole));
  CString check;
  check.Format(L"_%08X", knMath_calcCRC32(0, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  return folder + L"/" + key + check + L".bmp";
}

CKelnBlockFileCache* GetBlockFileCache() {
  return ProcessObject<CKelnBlockFileCache>::Get([] { return new CKelnBlockFileCache(); });
}

CKelnBlockPreviewSvc* GetBlockPreviewService() {
  return ProcessObject<CKelnBlockPreviewSvc>::Get(
      [] { return new CKelnBlockPreviewCacheSvcImpl(GetBlockFileCache()); });
}

CString GetPreviewCacheFolder() { return GetClientDataFolder(L"PreviewCache", true); }
