// The element-class image list is filled from the installed icon files in class-code order, and
// the icons nwhost installs are found through the host product's location.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "autocad/standards/standardsshared.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/afxcmn.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/support/bmpfile.h"
#include "tests/support/testenv.h"

namespace {

// A colour that names the icon number, so a test can tell which file an image came from.
COLORREF ColourOf(int iconNumber) {
  return RGB(static_cast<BYTE>(iconNumber >> 8), static_cast<BYTE>(iconNumber & 0xFF), 7);
}

bool IsBlank(const CImageList& list, int image) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (list.pixelAt(image, x, y)) return false;
  return true;
}

TEST(FeatureTypeImageList, HoldsOneIconPerClassCodeWithBlanksForMissingFiles) {
  nwtest::TempDir install;
  std::filesystem::create_directories(install / "Icons");
  const int present[] = {4076, 4077, 4078, 4050, 4079, 4901, 4900, 4902, 4522};  // no Text icon 4081
  for (const int icon : present) {
    std::vector<std::uint32_t> pixels(16 * 16, RGB(255, 255, 255));
    pixels[5 * 16 + 6] = ColourOf(icon);
    nwtest::writeBmp(install / "Icons" / (std::to_string(icon) + ".bmp"), 16, 16, pixels);
  }
  ASSERT_EQ(nw::cad::registerHostProduct(install.path().wstring()), ERROR_SUCCESS);

  CImageList list;
  CreateFeatureTypeImageList(&list);
  ASSERT_NE(list.GetSafeHandle(), nullptr);
  ASSERT_EQ(list.GetImageCount(), 11);
  const int expected[] = {4076, 4077, 4077, 0, 4078, 4050, 4079, 4901, 4900, 4902, 4522};
  for (int code = 0; code < 11; ++code) {
    SCOPED_TRACE(code);
    if (expected[code] == 0) {
      EXPECT_TRUE(IsBlank(list, code));
      continue;
    }
    EXPECT_EQ(list.pixelAt(code, 6, 5), ColourOf(expected[code]));
    EXPECT_EQ(list.pixelAt(code, 0, 0), std::nullopt);  // white is transparent
  }

  // The batch conform dialog appends its mapped marker after the classes.
  EXPECT_EQ(AddInstalledIcon(&list, 206), 11);
  EXPECT_TRUE(IsBlank(list, 11));

  CImageList existing;
  ASSERT_TRUE(existing.Create(8, 8, ILC_MASK, 1, 1));
  CreateFeatureTypeImageList(&existing);
  EXPECT_EQ(existing.GetImageCount(), 0);
  CreateFeatureTypeImageList(nullptr);
  CImageList notCreated;
  EXPECT_EQ(AddInstalledIcon(&notCreated, 206), -1);
}

// nwhost registers its own folder as the product's location; the plug-in's icons are there.
TEST(FeatureTypeImageList, FindsTheIconsNwhostInstalls) {
  ASSERT_EQ(nw::cad::registerHostProduct(nwtest::binDir().wstring()), ERROR_SUCCESS);
  const int classes[] = {FEATURETYPE_CELL,      FEATURETYPE_LINEAR, FEATURETYPE_TEXT,  FEATURETYPE_COMMAND,
                         FEATURETYPE_SEPARATOR, FEATURETYPE_DIMENSION, FEATURETYPE_LEADER, FEATURETYPE_HATCH,
                         FEATURETYPE_SOLID,     FEATURETYPE_ALL,    kNoDraftClass};
  for (const int elementClass : classes) {
    SCOPED_TRACE(elementClass);
    CBitmap icon;
    ASSERT_TRUE(icon.Attach(LoadElementClassIcon(elementClass)));
    BITMAP info;
    ASSERT_NE(icon.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(info.bmBitsPixel, 24);
  }

  CImageList list;
  CreateFeatureTypeImageList(&list);
  ASSERT_EQ(list.GetImageCount(), 11);
  for (const int extra : {206, 4189, 4247, 4248}) EXPECT_GE(AddInstalledIcon(&list, extra), 11) << extra;
  for (int image = 0; image < list.GetImageCount(); ++image) {
    EXPECT_FALSE(IsBlank(list, image)) << image;
    EXPECT_EQ(list.pixelAt(image, 0, 0), std::nullopt) << image;  // every picture has a white corner
  }
}

}  // namespace
