// The bitmap switching dialog: layout from the bitmaps' sizes, blinking on the timer, zoom steps,
// missing files, and closing through the driver.
#include "autocad/common/switchbitmaps.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using namespace std::chrono_literals;

// A BMP file's header (the model reads no pixels).
void writeBmp(const std::filesystem::path& path, int width, int height) {
  std::string bytes(54, '\0');
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, 54, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  nwtest::writeText(path, bytes);
}

class SwitchBitmapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::Clock::useManual();
    for (const char* name : {"a0", "a1", "b0", "b1", "c0", "c1"}) writeBmp(dir_ / (std::string(name) + ".bmp"), 150, 150);
  }
  void TearDown() override {
    CSwitchBitmapsDialog::Release();
    nw::Clock::useReal();
  }
  CString file(const char* name) const { return CString(nw::fromAnsi((dir_ / name).string())); }
  PreviewImagePair pair(const char* first0, const char* second0, const char* first1, const char* second1) const {
    PreviewImagePair entry;
    entry.firstImages = {file(first0), file(first1)};
    entry.secondImages = {file(second0), file(second1)};
    return entry;
  }
  static RECT rectOf(CWnd* window) {
    RECT rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  nwtest::TempDir dir_;
};

TEST_F(SwitchBitmapsTest, LaysOutPicturesAndBlinks) {
  CSwitchBitmapsDialog* dialog = CSwitchBitmapsDialog::Show(
      {pair("a0.bmp", "b0.bmp", "a1.bmp", "b1.bmp"), pair("c0.bmp", "c1.bmp", "a1.bmp", "b1.bmp")}, 1, L"Layer change");
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->pictures.size(), 2u);
  EXPECT_EQ(rectOf(dialog->pictures[0].get()).left, 3);
  EXPECT_EQ(rectOf(dialog->pictures[1].get()).left, 159);
  const RECT edit = rectOf(dialog->GetDlgItem(CSwitchBitmapsDialog::kDescriptionId));
  EXPECT_EQ(edit.left, 3);
  EXPECT_EQ(edit.top, 156);
  EXPECT_EQ(edit.right - edit.left, 306);
  EXPECT_EQ(dialog->descriptionEdit.windowText(), L"Layer change");
  EXPECT_EQ(dialog->showing, 1);
  nw::Clock::advance(500ms);
  nw::ui::runIdle();
  EXPECT_EQ(dialog->showing, 2);
  EXPECT_EQ(dialog->pictures[0]->imagePath, file("b0.bmp"));
  dialog->CheckDlgButton(CSwitchBitmapsDialog::kBlinkId, BST_UNCHECKED);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CSwitchBitmapsDialog::kBlinkId, BN_CLICKED));
  nw::Clock::advance(500ms);
  nw::ui::runIdle();
  EXPECT_EQ(dialog->showing, 1) << "back to the first images, then the switching stops";
  nw::Clock::advance(500ms);
  nw::ui::runIdle();
  EXPECT_EQ(dialog->showing, 1);
}

TEST_F(SwitchBitmapsTest, ZoomStepsAndMissingFiles) {
  PreviewImagePair missing;
  missing.firstImages = {file("none.bmp"), file("none.bmp")};
  missing.secondImages = missing.firstImages;
  CSwitchBitmapsDialog* dialog =
      CSwitchBitmapsDialog::Show({missing, pair("a0.bmp", "b0.bmp", "a1.bmp", "b1.bmp")}, 0, L"");
  const RECT placeholder = rectOf(dialog->pictures[0].get());
  EXPECT_EQ(placeholder.right - placeholder.left, 20);
  EXPECT_EQ(rectOf(dialog->pictures[1].get()).left, 3) << "a missing image adds no width";
  nw::ui::ScriptedDriver driver{"window 219", "click 4624"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(dialog->zoom, 0);
  EXPECT_FALSE(dialog->GetDlgItem(CSwitchBitmapsDialog::kZoomInId)->IsWindowEnabled()) << "Zoom In at step 0";
  driver.add("click 4625");
  nw::ui::runIdleUntilQuiet();
  driver.finish();
  EXPECT_EQ(dialog->zoom, 1);
  EXPECT_FALSE(dialog->GetDlgItem(CSwitchBitmapsDialog::kZoomOutId)->IsWindowEnabled());
  EXPECT_TRUE(dialog->GetDlgItem(CSwitchBitmapsDialog::kZoomInId)->IsWindowEnabled());
  EXPECT_EQ(dialog->pictures[1]->imagePath, file("a1.bmp")) << "the zoom buttons change pictures without a timer";
  nw::Clock::advance(2000ms);
  nw::ui::runIdle();
  EXPECT_EQ(dialog->pictures[1]->imagePath, file("a1.bmp")) << "timer value 0 never switches";
}

TEST_F(SwitchBitmapsTest, ClosingKeepsTheObjectAndShowReopens) {
  CSwitchBitmapsDialog::Show({pair("a0.bmp", "b0.bmp", "a1.bmp", "b1.bmp")}, 1, L"");
  nw::ui::ScriptedDriver driver{"window 219", "close"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), nullptr);
  CSwitchBitmapsDialog* again = CSwitchBitmapsDialog::Show({pair("c0.bmp", "c1.bmp", "a1.bmp", "b1.bmp")}, 1, L"x");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pictures[0]->imagePath, file("c0.bmp"));
  CSwitchBitmapsDialog::Show({pair("a0.bmp", "b0.bmp", "a1.bmp", "b1.bmp")}, 1, L"y");
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), again) << "new images go to the open window";
  EXPECT_EQ(again->pictures[0]->imagePath, file("a0.bmp"));
}

}  // namespace
