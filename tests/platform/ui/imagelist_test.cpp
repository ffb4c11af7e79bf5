// Image lists take their pictures from bitmap files: strips are cut into images, the mask colour
// becomes transparent, and controls keep the list they are given.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "tests/support/bmpfile.h"
#include "tests/support/testenv.h"

namespace {

// Loads small bitmap files into image lists and reads single pixels back to check cutting,
// masking, growth and removal. Strip draws pictures whose pixels tell which image and which corner
// they belong to, writeBmp puts them in a temporary file, and AttachFile loads that file into a
// CBitmap for CImageList::Add. pixelAt gives no value both for a transparent pixel and for a
// position outside the list. The last test checks that list views and trees keep a separate list
// for each kind.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

// A strip of `count` 4 x 3 images: image i is white but for a red top-left and a blue
// bottom-right pixel, and its top-middle pixel carries i as its green value.
std::vector<std::uint32_t> Strip(int count) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count * 4 * 3), kWhite);
  for (int i = 0; i < count; ++i) {
    // Pixels lie row by row across the whole strip. With three images a row is 12 pixels, so image
    // 1 has red at 4, its number at 5 and blue at 2 * 12 + 4 + 3 = 31.
    pixels[static_cast<std::size_t>(i * 4)] = kRed;
    pixels[static_cast<std::size_t>(2 * count * 4 + i * 4 + 3)] = kBlue;
    pixels[static_cast<std::size_t>(i * 4 + 1)] = RGB(0, static_cast<BYTE>(i), 0);
  }
  return pixels;
}

// The zero sizes load the file at its own width and height.
bool AttachFile(CBitmap& bitmap, const std::filesystem::path& file) {
  return bitmap.Attach(LoadImageW(nullptr, file.wstring().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) == TRUE;
}

TEST(ImageList, CutsAStripIntoImagesWithTheMaskColourTransparent) {
  nwtest::TempDir dir;
  // The same picture is stored in different row orders and depths, and all of them must give the
  // same pixels; a row order read wrongly would swap the red and blue corners.
  struct Case {
    const char* name;
    int bits;
    bool topDown;
  } const cases[] = {{"bottom-up 24", 24, false}, {"top-down 24", 24, true}, {"bottom-up 32", 32, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::writeBmp(dir / "strip.bmp", 12, 3, Strip(3), c.bits, c.topDown);
    CBitmap strip;
    ASSERT_TRUE(AttachFile(strip, dir / "strip.bmp"));
    CImageList list;
    ASSERT_TRUE(list.Create(4, 3, ILC_MASK | ILC_COLOR24, 4, 1));
    EXPECT_EQ(list.Add(&strip, kWhite), 0);
    // Add answers the index of the first new image, so the second strip starts at 3. Images 3 to 5
    // repeat 0 to 2, hence the `image % 3` below.
    EXPECT_EQ(list.Add(&strip, kWhite), 3);
    ASSERT_EQ(list.GetImageCount(), 6);
    for (int image = 0; image < 6; ++image) {
      EXPECT_EQ(list.pixelAt(image, 0, 0), kRed);
      EXPECT_EQ(list.pixelAt(image, 1, 0), RGB(0, static_cast<BYTE>(image % 3), 0));
      EXPECT_EQ(list.pixelAt(image, 3, 2), kBlue);
      EXPECT_EQ(list.pixelAt(image, 2, 1), std::nullopt);  // white, masked
    }
    // Column 4 lies outside a 4-pixel-wide image, and it must not read on into image 1, whose
    // first pixel is red.
    EXPECT_EQ(list.pixelAt(0, 4, 0), std::nullopt);
    EXPECT_EQ(list.pixelAt(6, 0, 0), std::nullopt);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    // Images lie side by side, so image 2 covers columns 8 to 12, with the right edge excluded.
    EXPECT_EQ(info.rcImage.left, 8);
    EXPECT_EQ(info.rcImage.right, 12);
    EXPECT_EQ(info.rcImage.bottom, 3);
  }
}

TEST(ImageList, KeepsTheMaskColourWithoutMaskAndBlanksWhatTheBitmapDoesNotReach) {
  nwtest::TempDir dir;
  nwtest::writeBmp(dir / "one.bmp", 4, 3, Strip(1));
  CBitmap bitmap;
  ASSERT_TRUE(AttachFile(bitmap, dir / "one.bmp"));

  CImageList opaque;
  // Without ILC_MASK the colour given to Add has no effect and white stays white.
  ASSERT_TRUE(opaque.Create(4, 3, ILC_COLOR24, 1, 1));
  ASSERT_EQ(opaque.Add(&bitmap, kWhite), 0);
  EXPECT_EQ(opaque.pixelAt(0, 2, 1), kWhite);

  CImageList taller;
  // The images are 5 high but the bitmap only 3, so row 2 still has its blue corner while row 4 is
  // blank.
  ASSERT_TRUE(taller.Create(4, 5, ILC_MASK, 1, 1));
  ASSERT_EQ(taller.Add(&bitmap, kWhite), 0);
  EXPECT_EQ(taller.pixelAt(0, 3, 2), kBlue);
  EXPECT_EQ(taller.pixelAt(0, 3, 4), std::nullopt);
}

TEST(ImageList, RefusesWhatItCannotTake) {
  nwtest::TempDir dir;
  nwtest::writeBmp(dir / "narrow.bmp", 3, 3);
  // This file is put together by hand; it loads as a bitmap, so the refusal below comes from Add
  // and not from the loading.
  std::vector<unsigned char> eightBit(54 + 4 * 4 + 1024, 0);
  eightBit[0] = 'B';
  eightBit[1] = 'M';
  eightBit[14] = 40;
  eightBit[18] = 4;
  eightBit[22] = 4;
  eightBit[26] = 1;
  eightBit[28] = 8;
  eightBit[10] = 54;
  nwtest::writeText(dir / "palette.bmp", std::string(eightBit.begin(), eightBit.end()));

  CImageList list;
  CBitmap narrow;
  ASSERT_TRUE(AttachFile(narrow, dir / "narrow.bmp"));
  EXPECT_EQ(list.Add(&narrow, kWhite), -1);  // not created
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  EXPECT_FALSE(list.Create(0, 16, ILC_MASK, 1, 1));
  EXPECT_FALSE(list.Create(16, 16, ILC_MASK, -1, 1));
  ASSERT_TRUE(list.Create(4, 3, ILC_MASK, 1, 1));
  // A list that already exists cannot be created again; DeleteImageList has to come first.
  EXPECT_FALSE(list.Create(4, 3, ILC_MASK, 1, 1));

  CBitmap palette;
  ASSERT_TRUE(AttachFile(palette, dir / "palette.bmp"));
  CBitmap empty;
  // The bitmap is 3 pixels wide, less than one 4-pixel image. None of the refused calls may leave
  // an image behind, which the final count checks.
  EXPECT_EQ(list.Add(&narrow, kWhite), -1);
  EXPECT_EQ(list.Add(&palette, kWhite), -1);
  EXPECT_EQ(list.Add(&empty, kWhite), -1);
  EXPECT_EQ(list.Add(nullptr, kWhite), -1);
  EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(ImageList, GrowsWithBlankImagesRemovesAndDeletes) {
  nwtest::TempDir dir;
  nwtest::writeBmp(dir / "strip.bmp", 8, 3, Strip(2));
  CBitmap strip;
  ASSERT_TRUE(AttachFile(strip, dir / "strip.bmp"));
  CImageList list;
  ASSERT_TRUE(list.Create(4, 3, ILC_MASK, 2, 2));
  // Makes one blank image at index 0, so the strip's two images land at 1 and 2.
  ASSERT_TRUE(list.SetImageCount(1));
  ASSERT_EQ(list.Add(&strip, kWhite), 1);
  EXPECT_EQ(list.pixelAt(0, 0, 0), std::nullopt);
  EXPECT_EQ(list.pixelAt(2, 1, 0), RGB(0, 1, 0));

  // Later images move down one place: the former image 2, with green value 1, is now image 1.
  // Index 2 is then past the end and is refused, while -1 removes everything.
  ASSERT_TRUE(list.Remove(1));
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(list.pixelAt(1, 1, 0), RGB(0, 1, 0));
  EXPECT_FALSE(list.Remove(2));
  ASSERT_TRUE(list.Remove(-1));
  EXPECT_EQ(list.GetImageCount(), 0);

  ASSERT_TRUE(list.DeleteImageList());
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  // A deleted list takes no images until Create has been called again.
  EXPECT_FALSE(list.SetImageCount(1));
  EXPECT_TRUE(list.Create(16, 16, ILC_MASK, 8, 8));
}

TEST(ImageList, ControlsKeepTheListOfEachKind) {
  CImageList normal;
  CImageList state;
  CListCtrl listView;
  // SetImageList returns the list it replaces, so the first call gives null and the second gives
  // `normal`. Setting one kind leaves the others empty.
  EXPECT_EQ(listView.SetImageList(&normal, LVSIL_SMALL), nullptr);
  EXPECT_EQ(listView.SetImageList(&state, LVSIL_SMALL), &normal);
  EXPECT_EQ(listView.GetImageList(LVSIL_SMALL), &state);
  EXPECT_EQ(listView.GetImageList(LVSIL_NORMAL), nullptr);
  EXPECT_EQ(listView.SetImageList(&normal, 3), nullptr);

  CTreeCtrl tree;
  EXPECT_EQ(tree.SetImageList(&normal, TVSIL_NORMAL), nullptr);
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &normal);
  EXPECT_EQ(tree.GetImageList(TVSIL_STATE), nullptr);
  EXPECT_EQ(tree.SetImageList(&state, 1), nullptr);
}

}  // namespace
