// Block pictures: the cache file names, rendering a library into the cache, ready-made pictures.
#include "autocad/blockpreview/blockpreviewservice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/cad/render/bmpfile.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;

// Follows a picture from its request to the cache file: the name made from library path, block and
// size, the first miss that draws a whole library, and later requests answered from disk. It also
// covers pictures supplied beside a library, requests that can give no picture, and pictures older
// than their library. The cache folder is shared, so each library lives in a temporary folder of
// its own. Returned bitmaps belong to the caller and are held in unique_ptr.
CString FileNameOf(const CString& path) { return GetPathFileName(path); }

std::vector<COLORREF> Pixels(const CBitmap& bitmap) {
  std::vector<COLORREF> pixels;
  EXPECT_TRUE(nw::ui::bitmapPixels(bitmap.GetSafeHandle(), pixels));
  return pixels;
}

BITMAP HeaderOf(const CBitmap& bitmap) {
  BITMAP header{};
  bitmap.GetBitmap(&header);
  return header;
}

// The readable part keeps only letters and digits: "CLibsPipesdwg", "Valve2" and "3030" with the
// underscore make 24 characters. A block named like the library, in any case, is filed as
// "ModelSpaceBlock", which makes 33.
TEST(BlockPreviewCache, FileNamesKeepTheReadableKeyAndNeverCollide) {
  const CString valve = FileNameOf(CKelnBlockFileCache::MakeCacheFilePath(L"C:\\Libs\\Pipes.dwg", L"Valve-2", CSize(30, 30)));
  EXPECT_EQ(valve.Left(24), CString(L"CLibsPipesdwgValve23030_"));
  EXPECT_EQ(valve.Right(4), CString(L".bmp"));
  const CString own = FileNameOf(CKelnBlockFileCache::MakeCacheFilePath(L"C:\\Libs\\Pipes.dwg", L"PIPES", CSize(30, 30)));
  EXPECT_EQ(own.Left(33), CString(L"CLibsPipesdwgModelSpaceBlock3030_"));
  EXPECT_EQ(GetPathFolder(CKelnBlockFileCache::MakeCacheFilePath(L"/libs/Pipes.dxf", L"Valve", CSize(30, 30))),
            GetPreviewCacheFolder());

  // Requests that read alike once the separators are gone still get files of their own.
  const struct {
    const wchar_t *pathA, *blockA;
    CSize sizeA;
    const wchar_t *pathB, *blockB;
    CSize sizeB;
  } pairs[] = {
      {L"C:\\L\\P.dwg", L"V", CSize(12, 34), L"C:\\L\\P.dwg", L"V", CSize(123, 4)},
      {L"C:\\L\\P.dwg", L"*U1", CSize(30, 30), L"C:\\L\\P.dwg", L"U1", CSize(30, 30)},
      {L"D:\\A-B\\X.dwg", L"V", CSize(30, 30), L"D:\\AB\\X.dwg", L"V", CSize(30, 30)},
  };
  for (const auto& p : pairs)
    EXPECT_NE(CKelnBlockFileCache::MakeCacheFilePath(p.pathA, p.blockA, p.sizeA),
              CKelnBlockFileCache::MakeCacheFilePath(p.pathB, p.blockB, p.sizeB))
        << CStringA(p.pathA).GetString() << " " << CStringA(p.blockA).GetString();
}

TEST(BlockPreviewService, TheFirstMissRendersTheWholeLibraryIntoTheCache) {
  nwtest::TempDir dir;
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"PUMP"});
  const CString path = Wide(library);
  CKelnBlockPreviewSvc* service = GetBlockPreviewService();
  const std::unique_ptr<CBitmap> valve(service->GetPreview(path, L"VALVE", CSize(30, 30), false));
  ASSERT_NE(valve, nullptr);
  EXPECT_EQ(HeaderOf(*valve).bmWidth, 30);
  EXPECT_EQ(HeaderOf(*valve).bmHeight, 30);
  // Only VALVE was requested, yet the other block, the model space and the library's title have
  // files as well.
  for (const wchar_t* block : {L"VALVE", L"PUMP", L"*Model_Space", L"Pipes"}) {
    const auto written = nw::render::readBmp(std::wstring(CKelnBlockFileCache::MakeCacheFilePath(path, block, CSize(30, 30))));
    ASSERT_TRUE(written.has_value()) << CStringA(block).GetString();
    EXPECT_EQ(written->width(), 30);
  }

  // Later requests are answered from the cache: the library is no longer needed.
  std::filesystem::remove(library);
  const std::unique_ptr<CBitmap> pump(service->GetPreview(path, L"PUMP", CSize(30, 30), false));
  ASSERT_NE(pump, nullptr);
  const std::unique_ptr<CBitmap> modelSpace(service->GetModelSpacePreview(path, CSize(30, 30)));
  const std::unique_ptr<CBitmap> title(service->GetPreview(path, L"pipes", CSize(30, 30), false));
  ASSERT_NE(modelSpace, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Pixels(*title), Pixels(*modelSpace)) << "the drawing's title shows its model space";
  EXPECT_NE(Pixels(*valve), Pixels(*modelSpace));
  // With the library removed, a block that has no cache file cannot be drawn, so the result is
  // null.
  EXPECT_EQ(service->GetPreview(path, L"MISSING", CSize(30, 30), false), nullptr);
}

TEST(BlockPreviewService, AReadyMadePictureAnswersAtItsOwnSizeAlsoWhenRegenerating) {
  nwtest::TempDir dir;
  std::filesystem::create_directories(dir / "Pipes");
  // The picture lies in a folder named after the library's title, beside the library. The number
  // in its name is the requested width: a request for 30 by 40 finds VALVE_30.
  ASSERT_TRUE(nw::render::writeBmp(nw::render::RgbImage(7, 5, 0xFF00FF00), dir / "Pipes" / "VALVE_30.bmp"));
  const CString path = Wide(dir / "Pipes.dxf");  // the library itself is not needed
  for (bool regenerate : {false, true}) {
    const std::unique_ptr<CBitmap> picture(GetBlockPreviewService()->GetPreview(path, L"VALVE", CSize(30, 40), regenerate));
    ASSERT_NE(picture, nullptr);
    // The picture comes back as 7 by 5 and is not scaled to the requested size, so callers have to
    // read the real size from the bitmap.
    EXPECT_EQ(HeaderOf(*picture).bmWidth, 7);
    EXPECT_EQ(HeaderOf(*picture).bmHeight, 5);
  }
}

TEST(BlockPreviewService, NothingForUnreadableLibrariesDatabasesWithoutFilesAndEmptySizes) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "broken.dxf", "no drawing\n");
  CKelnBlockPreviewSvc* service = GetBlockPreviewService();
  // The second attempt shows that a failed library keeps giving null and leaves nothing behind
  // that would answer as a picture.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(service->GetPreview(Wide(dir / "broken.dxf"), L"VALVE", CSize(30, 30), false), nullptr);
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  EXPECT_EQ(service->GetPreview(Wide(library), L"VALVE", CSize(0, 30), false), nullptr);
  // The cast selects the overload that takes a database.
  EXPECT_EQ(service->GetPreview(static_cast<AcDbDatabase*>(nullptr), L"VALVE", CSize(30, 30), false), nullptr);
  // This database was never saved, so it has no file path from which a cache name could be made.
  AcDbDatabase unsaved(true, true);
  EXPECT_EQ(service->GetModelSpacePreview(&unsaved, CSize(30, 30)), nullptr);
}

TEST(BlockPreviewService, APictureOlderThanItsLibraryIsDrawnAgain) {
  nwtest::TempDir dir;
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  const CString path = Wide(library);
  const std::unique_ptr<CBitmap> first(GetBlockPreviewService()->GetPreview(path, L"VALVE", CSize(30, 30), false));
  ASSERT_NE(first, nullptr);
  const std::filesystem::path cacheFile(std::wstring(CKelnBlockFileCache::MakeCacheFilePath(path, L"VALVE", CSize(30, 30))));
  // The picture was made before the library was last written.
  std::filesystem::last_write_time(cacheFile, std::filesystem::last_write_time(library) - std::chrono::seconds(10));
  // Set to true beforehand, so the check below shows that the call itself clears it for an
  // outdated picture.
  bool found = true;
  EXPECT_EQ(GetBlockFileCache()->LoadCachedBitmap(path, L"VALVE", CSize(30, 30), found), nullptr);
  EXPECT_FALSE(found);
  const std::unique_ptr<CBitmap> again(GetBlockPreviewService()->GetPreview(path, L"VALVE", CSize(30, 30), false));
  ASSERT_NE(again, nullptr);
  // Equal times are accepted, since a coarse file clock can give both files the same one.
  EXPECT_GE(std::filesystem::last_write_time(cacheFile), std::filesystem::last_write_time(library));
}

}  // namespace
