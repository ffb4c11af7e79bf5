// Window snapshots: every control family drawn as on Windows passes the picture's checks and
// draws the same pixels each time (a tool bar's buttons within its fixed layout); the checks name
// each fault they are there to catch.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/bitmapresource.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/richedit.h"
#include "platform/ui/wingdi.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/snapshotchecks.h"
#include "platform/ui/toolbar.h"
#include "tests/support/testenv.h"

namespace {

using nw::ui::snapshot::Box;
using nw::ui::snapshot::ControlRecord;

inline constexpr nw::ui::ControlTemplate kControls[] = {
    {1001, L"Edit", L"secret", ES_PASSWORD | WS_BORDER, 5, 5, 80, 12},
    {1002, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 5, 20, 80, 60},
    {1003, L"SysTabControl32", L"", 0, 5, 40, 150, 50},
    {1004, L"Button", L"COPY1TO2BMP", BS_OWNERDRAW, 5, 95, 16, 12},
    {1005, L"Button", L"NOSUCHBMP|Save changes", BS_PUSHBUTTON, 25, 95, 60, 12},
    {1006, L"msctls_trackbar32", L"", 0, 90, 95, 60, 15},
    {1007, L"msctls_progress32", L"", 0, 5, 112, 80, 8},
    {1008, L"Static", L"Layer\tWALLS and a label long enough to wrap at the edge", SS_LEFT, 90, 112, 70, 24},
    {1009, L"Static", L"NOSUCHBMP", SS_BITMAP, 5, 124, 12, 12},
    {1010, L"Static", L"", SS_LEFT, 20, 124, 12, 12},
    // A flat picture button without its picture: a blank face, never its caption.
    {1011, L"Button", L"Save ...", BS_BITMAP | BS_FLAT, 36, 124, 12, 12},
};
inline constexpr nw::ui::DialogTemplate kTemplate{4321, L"Controls", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 160, 140,
                                                   kControls};

class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(kTemplate) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(1002));
    for (const wchar_t* item : {L"Block", L"Linear", L"Text"}) combo->AddString(item);
    combo->SetCurSel(1);
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(1003));
    for (const wchar_t* item : {L"Basic", L"Global Settings", L"Merge"}) tabs->InsertItem(tabs->GetItemCount(), item);
    tabs->SetCurSel(1);
    static_cast<CSliderCtrl*>(GetDlgItem(1006))->SetPos(40);
    static_cast<CProgressCtrl*>(GetDlgItem(1007))->SetPos(60);
    // A bar as wide as its fixed layout: two pictured buttons parted by a separator, the second
    // disabled.
    const UINT buttons[] = {2001, ID_SEPARATOR, 2002};
    bar_.Create(this);
    bar_.SetButtons(buttons, 3);
    bar_.SetButtonText(0, L"Copy to the right");
    bar_.SetButtonPicture(0, L"COPY1TO2BMP");
    bar_.SetButtonText(2, L"Copy to the left");
    bar_.SetButtonPicture(2, L"COPY2TO1BMP");
    bar_.EnableButton(2002, FALSE);
    const CSize size = bar_.CalcFixedLayout(FALSE, TRUE);
    bar_.MoveWindow(160, 0, size.cx, size.cy);
    return TRUE;
  }

 private:
  CToolBar bar_;
};

TEST(SnapshotTest, EveryControlFamilyPassesTheChecksAndDrawsTheSamePixelsEachTime) {
  ControlsDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  const nwtest::TempDir folder;
  EXPECT_EQ(nw::ui::writeWindowSnapshot(dialog, folder.path() / "first.png"), std::vector<std::string>{});
  EXPECT_EQ(nw::ui::writeWindowSnapshot(dialog, folder.path() / "second.png"), std::vector<std::string>{});
  EXPECT_EQ(nwtest::readText(folder.path() / "first.png"), nwtest::readText(folder.path() / "second.png"));
  dialog.DestroyWindow();
}

// Each record shows one fault the checks look for.
TEST(SnapshotTest, TheChecksNameEachFault) {
  ControlsDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  const Box window{0, 0, 240, 230};
  using Items = std::vector<std::pair<std::wstring, Box>>;
  using Parts = std::vector<ControlRecord::Part>;
  auto record = [&](int id, Box box, Items texts, bool spilled = false, Items items = {}, Parts parts = {}) {
    return ControlRecord{dialog.GetDlgItem(id), box, window, std::move(texts), spilled, std::move(items), std::move(parts), {}};
  };
  const Box edit{5, 5, 120, 20};
  const std::vector<ControlRecord> records = {
      record(1001, edit, {{L"secret", edit}}),
      record(1002, Box{5, 30, 120, 100}, {{L"Linear", Box{5, 30, 40, 13}}, {L"Text", Box{5, 56, 40, 13}}}),
      record(1003, Box{5, 60, 200, 80}, {{L"1 \"Global Settings\"", Box{5, 90, 90, 13}}}),
      record(1004, Box{5, 150, 24, 20}, {{L"COPY1TO2BMP", Box{5, 150, 24, 13}}}),
      record(1005, Box{30, 150, 90, 20}, {{L"NOSUCHBMP|Save changes", Box{30, 150, 80, 13}}}),
      // A push button narrower than its caption, and one whose named picture is missing and that
      // shows nothing in its place (the picture button 1011 may stand blank).
      record(1011, Box{30, 175, 20, 20}, {{L"Save ...", Box{22, 175, 36, 13}}}),
      record(1005, Box{30, 150, 90, 20}, {}),
      record(1011, Box{30, 175, 20, 20}, {}),
      record(1006, Box{200, 150, 90, 25}, {}),
      record(1007, Box{5, 180, 120, 13}, {}, true),
      record(1008, Box{130, 200, 60, -20}, {}),
      // A bar across the window whose last button runs past its right edge, and one narrower
      // than its buttons.
      record(1009, Box{0, 170, 240, 26}, {}, false, {{L"button 1", Box{0, 171, 120, 24}}, {L"button 2", Box{120, 171, 140, 24}}}),
      record(1010, Box{0, 200, 100, 26}, {}, false, {{L"button 3", Box{0, 201, 120, 24}}}),
      // A list whose second row's picture is taller than the row, and one that fits.
      record(1002, Box{5, 30, 120, 100}, {}, false, {},
             {{L"the picture of row 0", Box{6, 32, 16, 16}, Box{5, 32, 120, 17}},
              {L"the picture of row 1", Box{6, 49, 32, 32}, Box{5, 49, 120, 17}}}),
  };
  EXPECT_EQ(nw::ui::snapshot::pictureFaults(records, 4321),
            (std::vector<std::string>{
                "4321: control 1001 (Edit) shows a password in clear",
                "4321: control 1002 (ComboBox) draws the picture of row 1 outside its row",
                "4321: control 1002 (ComboBox) shows its items while closed",
                "4321: control 1003 (SysTabControl32) shows its items as lines",
                "4321: control 1004 (Button) shows the picture name \"COPY1TO2BMP\"",
                "4321: control 1005 (Button) shows a blank face",
                "4321: control 1005 (Button) shows the picture name \"NOSUCHBMP\"",
                "4321: control 1006 (msctls_trackbar32) lies outside the window",
                "4321: control 1007 (msctls_progress32) draws outside its rectangle",
                "4321: control 1008 (Static) has a negative size",
                "4321: control 1009 (Static) has button 2 outside the window",
                "4321: control 1010 (Static) has button 3 outside its rectangle",
                "4321: control 1011 (Button) shows its caption cut",
            }));
  dialog.DestroyWindow();
}

// Controls the user acts on that cover one another are named, the one drawn later first; a
// border shared by stacked controls, a label over a button and a control noted twice are not.
TEST(SnapshotTest, TheChecksNameControlsLyingOverOneAnother) {
  ControlsDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  const Box window{0, 0, 240, 230};
  using Items = std::vector<std::pair<std::wstring, Box>>;
  auto record = [&](int id, Box box, Items texts = {}) {
    return ControlRecord{dialog.GetDlgItem(id), box, window, std::move(texts), false, {}, {}, {}};
  };
  const Box button{100, 10, 60, 20};  // over the edit's right end and the combo box's top
  const Items caption = {{L"Save", Box{110, 13, 30, 13}}};
  const std::vector<ControlRecord> records = {
      record(1001, Box{5, 5, 120, 20}),
      record(1002, Box{5, 23, 120, 20}),  // two pixels of the edit's bottom border
      record(1005, button, caption),
      record(1005, button, caption),
      record(1008, Box{110, 15, 40, 13}),  // a label over the button
  };
  EXPECT_EQ(nw::ui::snapshot::pictureFaults(records, 4321),
            (std::vector<std::string>{"4321: control 1005 (Button) lies over control 1001 (Edit)",
                                      "4321: control 1005 (Button) lies over control 1002 (ComboBox)"}));
  dialog.DestroyWindow();
}

// Texts as a dialog's code dresses them: a label in a bold copy of the dialog font and dark blue
// (the dialog's colour handler), the same text plain, a label that colours itself red (the
// request handed back to it), a push button with a picture beside its text and a colour swatch
// made of a text whose colour and background are the swatch's.
inline constexpr nw::ui::ControlTemplate kLookControls[] = {
    {1101, L"Static", L"REPORT MODE", SS_LEFT, 5, 5, 80, 10},
    {1102, L"Static", L"REPORT MODE", SS_LEFT, 5, 20, 80, 10},
    {1103, L"Static", L"Conform Info", SS_LEFT, 5, 35, 80, 10},
    {1104, L"Button", L"Run", BS_PUSHBUTTON, 5, 50, 80, 16},
    {1105, L"Static", L"________", SS_LEFT, 5, 70, 32, 8},
};
inline constexpr nw::ui::DialogTemplate kLookTemplate{4322, L"Looks", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 90, 82,
                                                       kLookControls};

class SelfColouredLabel : public CStatic {
 public:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(RGB(255, 0, 0));
    return nullptr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfColouredLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class LooksDialog : public CDialog {
 public:
  LooksDialog() : CDialog(kLookTemplate) {}
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
    if (control->GetDlgCtrlID() == 1101) dc->SetTextColor(0xC00000);
    if (control->GetDlgCtrlID() == 1105) {
      dc->SetTextColor(RGB(0, 128, 0));
      dc->SetBkColor(RGB(0, 128, 0));
    }
    return brush;
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    LOGFONTW look{};
    GetDlgItem(1101)->GetFont()->GetLogFont(&look);
    look.lfWeight = FW_BOLD;
    bold_.CreateFontIndirect(&look);
    GetDlgItem(1101)->SetFont(&bold_);
    label_.SubclassDlgItem(1103, this);
    static_cast<CButton*>(GetDlgItem(1104))->SetBitmap(nw::ui::namedBitmap(L"RUNBMP"));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()

 private:
  CFont bold_;
  SelfColouredLabel label_;
};

BEGIN_MESSAGE_MAP(LooksDialog, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The window's snapshot, which its checks pass, read back as a picture (check its status).
Surface pictureOf(CWnd& window) {
  const nwtest::TempDir folder;
  const auto png = folder.path() / "picture.png";
  EXPECT_EQ(nw::ui::writeWindowSnapshot(window, png), std::vector<std::string>{});
  return Surface(cairo_image_surface_create_from_png(png.string().c_str()), &cairo_surface_destroy);
}

// The pixels of the control's rectangle in the picture (below the title bar) that pass `test`
// (red, green, blue); only those of its `rightmost` columns when it names some.
int countPixels(cairo_surface_t* picture, CWnd& control, const std::function<bool(int, int, int)>& test, int rightmost = 0) {
  RECT rect{};
  control.GetWindowRect(&rect);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  int count = 0;
  for (int y = 22 + rect.top; y < 22 + rect.bottom; ++y)
    for (int x = 1 + (rightmost > 0 ? rect.right - rightmost : rect.left); x < 1 + rect.right; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      if (test(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)))
        ++count;
    }
  return count;
}

TEST(SnapshotTest, ControlsShowTheFontTextColourAndPictureTheirDialogGivesThem) {
  LooksDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto dark = [](int r, int g, int b) { return r + g + b < 300; };
  const auto inked = [](int r, int g, int b) { return r < 200 || g < 200 || b < 200; };
  const auto blue = [](int r, int g, int b) { return b > r + 60 && b > g + 60; };
  const auto red = [](int r, int g, int b) { return r > g + 60 && r > b + 60; };
  const auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
  CWnd& boldLabel = *dialog.GetDlgItem(1101);
  CWnd& plainLabel = *dialog.GetDlgItem(1102);
  CWnd& link = *dialog.GetDlgItem(1103);
  CWnd& run = *dialog.GetDlgItem(1104);
  // Bold strokes take more ink than plain ones of the same text.
  EXPECT_GT(countPixels(picture.get(), boldLabel, inked), countPixels(picture.get(), plainLabel, inked) * 5 / 4);
  EXPECT_GT(countPixels(picture.get(), boldLabel, blue), 20);
  EXPECT_EQ(countPixels(picture.get(), plainLabel, blue), 0);
  EXPECT_GT(countPixels(picture.get(), link, red), 20);
  // The button's picture and its text.
  EXPECT_GT(countPixels(picture.get(), run, green), 20);
  EXPECT_GT(countPixels(picture.get(), run, dark), 20);
  // A bar the line's height, not a line of underscores.
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1105), green), 250);
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kScrollControls[] = {
    {1201, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 5, 5, 80, 30},
    {1202, L"Edit", L"", ES_MULTILINE | WS_VSCROLL | WS_BORDER, 5, 40, 80, 30},
    {1203, L"ListBox", L"", WS_VSCROLL | WS_BORDER, 90, 5, 60, 30},
    {1204, L"ListBox", L"", WS_BORDER, 90, 40, 60, 30},
    {1205, L"ListBox", L"", WS_VSCROLL | WS_BORDER, 155, 5, 60, 30},
};
inline constexpr nw::ui::DialogTemplate kScrollTemplate{4323, L"Scrolling", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 220, 75,
                                                         kScrollControls};

TEST(SnapshotTest, EditsAndListBoxesShowTheirScrollBars) {
  CDialog dialog(kScrollTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.SetDlgItemText(1201, L"One line");
  dialog.SetDlgItemText(1202, L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
  for (const int id : {1203, 1204})
    for (int row = 0; row < 10; ++row) static_cast<CListBox*>(dialog.GetDlgItem(id))->AddString(std::to_wstring(row).c_str());
  static_cast<CListBox*>(dialog.GetDlgItem(1205))->AddString(L"Only row");
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto thumb = [](int r, int g, int b) { return r == 204 && g == 204 && b == 204; };
  const auto greyedArrow = [](int r, int g, int b) { return r == 191 && g == 191 && b == 191; };
  const auto arrow = [](int r, int g, int b) { return r == 97 && g == 97 && b == 97; };
  // An edit shows its bar whatever it holds: greyed without a thumb while its text fits.
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1201), greyedArrow), 10);
  EXPECT_EQ(countPixels(picture.get(), *dialog.GetDlgItem(1201), thumb), 0);
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1202), arrow), 10);
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1202), thumb), 100);
  // A list box only while its rows overflow, and only with the style.
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1203), thumb), 100);
  const auto barPixels = [&](int id) {
    const auto any = [&](int r, int g, int b) { return thumb(r, g, b) || arrow(r, g, b) || greyedArrow(r, g, b); };
    return countPixels(picture.get(), *dialog.GetDlgItem(id), any, 18);
  };
  EXPECT_EQ(barPixels(1204), 0);
  EXPECT_EQ(barPixels(1205), 0);
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kRichControls[] = {
    {1301, L"RichEdit20W", L"", ES_MULTILINE | ES_READONLY | WS_BORDER, 5, 5, 120, 12},
    {1302, L"RichEdit20W", L"", ES_MULTILINE | ES_READONLY | WS_BORDER, 5, 20, 120, 12},
};
inline constexpr nw::ui::DialogTemplate kRichTemplate{4324, L"Rich", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 130, 40,
                                                       kRichControls};

// The columns and the longest run along one row of the control's pixels that pass `test`.
std::pair<int, int> inkedSpan(cairo_surface_t* picture, CWnd& control, const std::function<bool(int, int, int)>& test) {
  RECT rect{};
  control.GetWindowRect(&rect);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  int left = rect.right, right = rect.left, longest = 0;
  for (int y = 22 + rect.top + 1; y < 22 + rect.bottom - 1; ++y) {
    int run = 0;
    for (int x = 1 + rect.left + 1; x < rect.right; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      const bool inked = test(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
      run = inked ? run + 1 : 0;
      longest = std::max(longest, run);
      if (inked) left = std::min(left, x), right = std::max(right, x);
    }
  }
  return {right - left, longest};
}

TEST(SnapshotTest, RichEditsShowTheFaceAndUnderlineOfTheirCharacterFormats) {
  CDialog dialog(kRichTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& plain = *static_cast<CRichEditCtrl*>(dialog.GetDlgItem(1301));
  auto& courier = *static_cast<CRichEditCtrl*>(dialog.GetDlgItem(1302));
  CHARFORMAT face;
  face.dwMask = CFM_FACE;
  std::wcscpy(face.szFaceName, L"Courier New");
  courier.SetDefaultCharFormat(face);
  for (CRichEditCtrl* edit : {&plain, &courier}) edit->SetWindowText(L"illicit lilt");
  CHARFORMAT underline;
  underline.dwMask = CFM_UNDERLINE;
  underline.dwEffects = CFE_UNDERLINE;
  courier.SetSel(0, 7);
  courier.SetSelectionCharFormat(underline);
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto dark = [](int r, int g, int b) { return r + g + b < 300; };
  const auto [plainWidth, plainRun] = inkedSpan(picture.get(), plain, dark);
  const auto [courierWidth, courierRun] = inkedSpan(picture.get(), courier, dark);
  // Narrow letters take a fixed pitch's full width in Courier.
  EXPECT_GT(courierWidth, plainWidth * 3 / 2);
  // The underlined word: a line under its seven letters, longer than any stroke of a letter.
  EXPECT_GT(courierRun, 30);
  EXPECT_LT(plainRun, 10);
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kReadOnlyControls[] = {
    {1351, L"RichEdit20W", L"", ES_MULTILINE | ES_READONLY | WS_BORDER, 5, 5, 60, 20},
    {1352, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER, 70, 5, 60, 20},
    {1353, L"RichEdit20W", L"", ES_MULTILINE | WS_BORDER | WS_DISABLED, 5, 30, 60, 20},
    {1354, L"Edit", L"", ES_MULTILINE | WS_BORDER, 70, 30, 60, 20},
};
// Room below the edits for a child window made at run time.
inline constexpr nw::ui::DialogTemplate kReadOnlyTemplate{4326, L"Read-only", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 135, 95,
                                                           kReadOnlyControls};

// As Windows draws them: a read-only rich edit keeps its white background, a read-only edit and a
// disabled rich edit take the dialog's grey.
TEST(SnapshotTest, ReadOnlyRichEditsStayWhiteWhereReadOnlyEditsTurnGrey) {
  CDialog dialog(kReadOnlyTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto white = [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; };
  const struct {
    int id;
    bool white;
  } cases[] = {{1351, true}, {1352, false}, {1353, false}, {1354, true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.id);
    CWnd& control = *dialog.GetDlgItem(each.id);
    RECT rect{};
    control.GetWindowRect(&rect);
    const int inside = static_cast<int>((rect.right - rect.left - 2) * (rect.bottom - rect.top - 2));
    if (each.white) EXPECT_GE(countPixels(picture.get(), control, white), inside);
    else EXPECT_EQ(countPixels(picture.get(), control, white), 0);
  }
  dialog.DestroyWindow();
}

// A child window that paints itself: a red square on white, kept for its pictures.
class SelfPaintedWindow : public CWnd {
 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_PAINT) return CWnd::OnWndMsg(message, wParam, lParam, result);
    painted_.clearOps();
    RECT client{};
    GetClientRect(&client);
    painted_.FillSolidRect(client, 0xFFFFFF);
    painted_.FillSolidRect(10, 10, 20, 20, 0x0000FF);
    *result = 0;
    return TRUE;
  }
  const CDC* ownPainting() const override { return &painted_; }

 private:
  CDC painted_;
};

TEST(SnapshotTest, AChildWindowThatPaintsItselfShowsWhatItPainted) {
  CDialog dialog(kReadOnlyTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  SelfPaintedWindow painted;
  ASSERT_TRUE(painted.Create(L"Window", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 95, 60, 145}, &dialog, 1355));
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto red = [](int r, int g, int b) { return r == 255 && g == 0 && b == 0; };
  EXPECT_EQ(countPixels(picture.get(), painted, red), 400);
  dialog.DestroyWindow();
}

// Texts that do not fit where they stand: a centred label whose second word wraps below its one
// line, a check box's text past its right edge, a group box's caption wider than the box. A
// rule of one sign cut at its column's edge, a label that fits and an edit that scrolls its text
// are not named.
inline constexpr nw::ui::ControlTemplate kCutControls[] = {
    {1501, L"Static", L"Current Index", SS_CENTER, 5, 5, 40, 8},
    {1502, L"Button", L"Transparent Display", BS_AUTOCHECKBOX, 5, 18, 50, 10},
    {1503, L"Button", L"Configure Output", BS_GROUPBOX, 5, 32, 30, 20},
    {1504, L"Static", L"++++++++++++++++++++++++++++++++++++++++++++++", SS_LEFT, 5, 56, 60, 8},
    {1505, L"Static", L"Current Index", SS_CENTER, 5, 68, 80, 8},
    {1506, L"Edit", L"C:/Drawings/a path longer than its edit.xls", ES_AUTOHSCROLL | WS_BORDER, 5, 80, 40, 12},
};
inline constexpr nw::ui::DialogTemplate kCutTemplate{4328, L"Cut", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 90, 96,
                                                      kCutControls};

TEST(SnapshotTest, TheChecksNameTextsCutWhereTheyStand) {
  CDialog dialog(kCutTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  const nwtest::TempDir folder;
  EXPECT_EQ(nw::ui::writeWindowSnapshot(dialog, folder.path() / "cut.png"),
            (std::vector<std::string>{"4328: control 1501 (Static) shows its text cut at \"Index\"",
                                      "4328: control 1502 (Button) shows its text cut at \"Transparent Display\"",
                                      "4328: control 1503 (Button) shows its text cut at \"Configure Output\""}));
  dialog.DestroyWindow();
}

// A control that starts inside a group box's frame and ends past it is named; one inside the
// frame, one on its line and one below it are not.
TEST(SnapshotTest, TheChecksNameControlsRunningPastTheirGroupBoxsFrame) {
  CDialog dialog(kCutTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  const Box window{0, 0, 240, 230};
  auto record = [&](int id, Box box) { return ControlRecord{dialog.GetDlgItem(id), box, window, {}, false, {}, {}, {}}; };
  const std::vector<ControlRecord> records = {
      record(1503, Box{5, 30, 100, 60}),
      record(1506, Box{10, 40, 120, 20}),  // past the right line
      record(1505, Box{10, 70, 80, 21}),   // on the bottom line
      record(1501, Box{10, 50, 40, 13}),
      record(1502, Box{10, 95, 80, 13}),
  };
  EXPECT_EQ(nw::ui::snapshot::pictureFaults(records, 4328),
            std::vector<std::string>{"4328: control 1506 (Edit) runs past the frame of control 1503 (Button)"});
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kPasswordControls[] = {
    {1401, L"Edit", L"", ES_PASSWORD | WS_BORDER, 5, 5, 80, 12},
    {1402, L"Edit", L"", ES_PASSWORD | WS_BORDER, 5, 20, 80, 12},
};
inline constexpr nw::ui::DialogTemplate kPasswordTemplate{4325, L"Passwords", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 90, 36,
                                                           kPasswordControls};

TEST(SnapshotTest, PasswordEditsShowTheirPasswordCharacter) {
  CDialog dialog(kPasswordTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& stars = *static_cast<CEdit*>(dialog.GetDlgItem(1401));
  auto& bullets = *static_cast<CEdit*>(dialog.GetDlgItem(1402));
  stars.SetPasswordChar(L'*');
  bullets.SetPasswordChar(L'\u25CF');
  for (CEdit* edit : {&stars, &bullets}) edit->SetWindowText(L"secret");
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  // Inked by the text: darker than the white field, other than the grey of its border.
  const auto inked = [](int r, int g, int b) { return r < 200 && r != 161 && g != 161 && b != 161; };
  // Six thin stars take far less ink than six round bullets.
  const int starInk = countPixels(picture.get(), stars, inked);
  EXPECT_GT(starInk, 10);
  EXPECT_LT(starInk * 2, countPixels(picture.get(), bullets, inked));
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kTreeControls[] = {
    {1501, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER, 5, 5, 80, 50},
    {1502, L"SysTreeView32", L"", TVS_HASBUTTONS | WS_BORDER, 90, 5, 80, 50},
};
inline constexpr nw::ui::DialogTemplate kTreeTemplate{4326, L"Trees", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 175, 60,
                                                       kTreeControls};

TEST(SnapshotTest, TreesWithLinesShowThem) {
  CDialog dialog(kTreeTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  for (const int id : {1501, 1502}) {
    auto& tree = *static_cast<CTreeCtrl*>(dialog.GetDlgItem(id));
    const HTREEITEM root = tree.InsertItem(L"Demo");
    for (const wchar_t* name : {L"Walls", L"Notes", L"Valves"}) tree.InsertItem(name, root);
    tree.Expand(root, TVE_EXPAND);
    tree.InsertItem(L"Other");
  }
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  // The lines' dots are in the grey of the border, which both trees have alike.
  const auto grey = [](int r, int g, int b) { return r == 161 && g == 161 && b == 161; };
  EXPECT_GT(countPixels(picture.get(), *dialog.GetDlgItem(1501), grey), countPixels(picture.get(), *dialog.GetDlgItem(1502), grey) + 40);
  dialog.DestroyWindow();
}

inline constexpr nw::ui::ControlTemplate kOverflowControls[] = {
    {1601, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 5, 5, 80, 50},
    {1602, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 90, 5, 80, 50},
    {1603, L"SysTreeView32", L"", TVS_HASBUTTONS | WS_BORDER, 175, 5, 80, 50},
    {1604, L"ListBox", L"", WS_VSCROLL | WS_BORDER, 260, 5, 80, 50},
};
inline constexpr nw::ui::DialogTemplate kOverflowTemplate{4327, L"Overflow", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 345, 60,
                                                           kOverflowControls};

TEST(SnapshotTest, ListViewsAndTreesWhoseRowsOverflowShowTheirScrollBar) {
  CDialog dialog(kOverflowTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& many = *static_cast<CListCtrl*>(dialog.GetDlgItem(1601));
  auto& few = *static_cast<CListCtrl*>(dialog.GetDlgItem(1602));
  for (CListCtrl* list : {&many, &few}) list->InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
  for (int row = 0; row < 20; ++row) many.InsertItem(row, std::to_wstring(row).c_str());
  few.InsertItem(0, L"Only row");
  auto& tree = *static_cast<CTreeCtrl*>(dialog.GetDlgItem(1603));
  for (int item = 0; item < 20; ++item) tree.InsertItem(std::to_wstring(item).c_str());
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto thumb = [](int r, int g, int b) { return r == 204 && g == 204 && b == 204; };
  EXPECT_GT(countPixels(picture.get(), many, thumb, 18), 100);
  EXPECT_EQ(countPixels(picture.get(), few, thumb, 18), 0);
  EXPECT_GT(countPixels(picture.get(), tree, thumb, 18), 100);
  dialog.DestroyWindow();
}

// The rows of lists and trees that run past their bottom are cut at their border: the border's
// line stays whole under the last row shown.
TEST(SnapshotTest, RowsThatOverflowAreCutInsideTheBorder) {
  CDialog dialog(kOverflowTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(1601));
  list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
  auto& tree = *static_cast<CTreeCtrl*>(dialog.GetDlgItem(1603));
  auto& box = *static_cast<CListBox*>(dialog.GetDlgItem(1604));
  for (int row = 0; row < 20; ++row) {
    const std::wstring text = L"Wg" + std::to_wstring(row);
    list.InsertItem(row, text.c_str());
    tree.InsertItem(text.c_str());
    box.AddString(text.c_str());
  }
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const int stride = cairo_image_surface_get_stride(picture.get());
  const unsigned char* data = cairo_image_surface_get_data(picture.get());
  for (CWnd* control : {static_cast<CWnd*>(&list), static_cast<CWnd*>(&tree), static_cast<CWnd*>(&box)}) {
    SCOPED_TRACE(control->GetDlgCtrlID());
    RECT rect{};
    control->GetWindowRect(&rect);
    int off = 0;
    const int y = 22 + rect.bottom - 1;
    for (int x = 1 + rect.left; x < 1 + rect.right; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      if ((pixel & 0xFFFFFF) != 0xA1A1A1) ++off;
    }
    EXPECT_EQ(off, 0) << "pixels of the bottom border line in another colour";
  }
  dialog.DestroyWindow();
}

// A report list with grid lines shows them under every row's place and between its columns, down
// to its bottom; one without shows none.
TEST(SnapshotTest, ListViewsWithGridLinesShowThem) {
  CDialog dialog(kOverflowTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& gridded = *static_cast<CListCtrl*>(dialog.GetDlgItem(1601));
  auto& plain = *static_cast<CListCtrl*>(dialog.GetDlgItem(1602));
  gridded.SetExtendedStyle(LVS_EX_GRIDLINES);
  for (CListCtrl* list : {&gridded, &plain}) {
    list->InsertColumn(0, L"Name", LVCFMT_LEFT, 60);
    list->InsertItem(0, L"Only row");
  }
  const Surface picture = pictureOf(dialog);
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  const auto grid = [](int r, int g, int b) { return r == 240 && g == 240 && b == 240; };
  RECT rect{};
  gridded.GetClientRect(&rect);
  // Three row lines across the list below the one row at least, and the column's edge.
  EXPECT_GT(countPixels(picture.get(), gridded, grid), 3 * (rect.right - 4) + 40);
  EXPECT_EQ(countPixels(picture.get(), plain, grid), 0);
  dialog.DestroyWindow();
}

// A list's selected row shows in the highlight while the list has the focus; without it only
// with LVS_SHOWSELALWAYS, in the button face with its own text colour.
TEST(SnapshotTest, ASelectionShowsAsTheFocusLeavesIt) {
  CDialog dialog(kOverflowTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto& kept = *static_cast<CListCtrl*>(dialog.GetDlgItem(1601));
  auto& plain = *static_cast<CListCtrl*>(dialog.GetDlgItem(1602));
  kept.ModifyStyle(0, LVS_SHOWSELALWAYS);
  for (CListCtrl* list : {&kept, &plain}) {
    list->InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    list->InsertItem(0, L"Selected");
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  }
  const auto highlight = [](int r, int g, int b) { return r == 0 && g == 120 && b == 215; };
  const auto face = [](int r, int g, int b) { return r == 240 && g == 240 && b == 240; };
  dialog.GetDlgItem(1603)->SetFocus();
  const Surface unfocused = pictureOf(dialog);
  EXPECT_EQ(countPixels(unfocused.get(), kept, highlight), 0);
  EXPECT_GT(countPixels(unfocused.get(), kept, face), 500);
  EXPECT_EQ(countPixels(unfocused.get(), plain, highlight), 0);
  EXPECT_LT(countPixels(unfocused.get(), plain, face), 50);
  plain.SetFocus();
  const Surface focused = pictureOf(dialog);
  EXPECT_GT(countPixels(focused.get(), plain, highlight), 500);
  dialog.DestroyWindow();
}

}  // namespace
