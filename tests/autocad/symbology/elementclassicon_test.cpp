#include "autocad/symbology/elementclassicon.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/cad/dbapserv.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/support/bmpfile.h"
#include "tests/support/testenv.h"

namespace {

int WidthOf(HBITMAP bitmap) {
  BITMAP info;
  return GetObjectW(bitmap, sizeof info, &info) != 0 ? static_cast<int>(info.bmWidth) : -1;
}

CString Wide(const std::filesystem::path& path) { return CString(nw::fromAnsi(path.string()).c_str()); }

// Icons come from the install folder's "Icons" folder by icon number; classes without an icon,
// missing files and files that are not bitmaps give no handle.
TEST(ElementClassIcon, LoadsTheClassBitmapFromTheInstallFolder) {
  nwtest::TempDir install;
  std::filesystem::create_directories(install / "Icons");
  nwtest::writeBmp(install / "Icons" / "4076.bmp", 16, 16);  // Block
  nwtest::writeBmp(install / "Icons" / "4491.bmp", 32, 32);  // raw type without a class
  std::ofstream(install / "Icons" / "4077.bmp") << "not a bitmap";  // Linear
  ASSERT_EQ(nw::cad::registerHostProduct(install.path().wstring()), ERROR_SUCCESS);
  const CString folder = ElementClassIconFolder();
  EXPECT_EQ(folder, Wide(install / "Icons"));

  struct Case {
    int elementClass;
    int width;  // -1: no handle
  } const cases[] = {
      {FEATURETYPE_CELL, 16}, {kNoDraftClass, 32}, {FEATURETYPE_LINEAR, -1},
      {FEATURETYPE_TEXT, -1},  // no file
      {FEATURETYPE_SHAPE, -1}, {FEATURETYPE_FOLDER, -1},  // no icon at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elementClass);
    HBITMAP icon = LoadElementClassIcon(c.elementClass);
    EXPECT_EQ(icon ? WidthOf(icon) : -1, c.width);
    if (icon) DeleteObject(icon);
  }
  EXPECT_EQ(ElementClassIconPath(FEATURETYPE_SHAPE, folder), L"");
  EXPECT_EQ(LoadElementClassIcon(FEATURETYPE_CELL, L""), nullptr);
}

}  // namespace
