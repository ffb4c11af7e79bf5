// Cursor overrides: the registry of (window, message, action, cursor) entries and the filter of
// the host's message loop, driven by posting messages to a window and running the loop.
#include "autocad/paletteset/cursoroverrides.h"

#include <gtest/gtest.h>

#include "platform/ui/messageloop.h"
#include "platform/ui/wnd.h"

namespace {

HCURSOR NewCursor() {
  nw::ui::CursorPicture picture;
  picture.width = picture.height = 2;
  picture.pixels.assign(4, 0xFF00FF00u);
  return nw::ui::createCursor(picture);
}

// Whether the filter is installed; leaves it as it was.
bool FilterInstalled() {
  if (!acedRegisterFilterWinMsg(CursorOverrideFilter)) return true;
  acedRemoveFilterWinMsg(CursorOverrideFilter);
  return false;
}

class CursorOverrides : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view_.Create(L"AfxFrameOrView", L"view", WS_CHILD, RECT{0, 0, 10, 10}, nullptr, 0));
    ASSERT_TRUE(other_.Create(L"AfxFrameOrView", L"other", WS_CHILD, RECT{0, 0, 10, 10}, nullptr, 0));
    first_ = NewCursor();
    second_ = NewCursor();
  }
  void TearDown() override {
    for (const CursorOverride& entry : registered_) UnregisterCursorOverride(entry);
    DestroyCursor(first_);
    DestroyCursor(second_);
    SetCursor(nullptr);
    view_.DestroyWindow();
    other_.DestroyWindow();
  }

  CursorOverride Entry(HCURSOR* cursor, const wchar_t* name = L"SETCURSOR", UINT message = WM_MOUSEMOVE) {
    return CursorOverride{view_.GetSafeHwnd(), message, name, cursor};
  }
  void Register(const CursorOverride& entry) {
    RegisterCursorOverride(entry);
    registered_.push_back(entry);
  }
  void Unregister(const CursorOverride& entry) {
    UnregisterCursorOverride(entry);
    for (auto it = registered_.begin(); it != registered_.end(); ++it)
      if (it->cursor == entry.cursor && it->message == entry.message && it->name == entry.name) {
        registered_.erase(it);
        break;
      }
  }
  // The cursor shown after the host's loop delivered the message to the window.
  HCURSOR ShownAfter(UINT message, const CWnd& window) {
    SetCursor(nullptr);
    EXPECT_TRUE(window.PostMessage(message));
    nw::ui::runIdleUntilQuiet();
    return GetCursor();
  }

  CWnd view_, other_;
  HCURSOR first_ = nullptr, second_ = nullptr;
  std::vector<CursorOverride> registered_;
};

TEST_F(CursorOverrides, TheFilterLivesFromTheFirstEntryToTheLast) {
  EXPECT_FALSE(FilterInstalled());
  Register(Entry(&first_));
  EXPECT_TRUE(FilterInstalled());
  Register(Entry(&second_));
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), second_) << "entries act in registration order";
  Unregister(Entry(&first_));
  EXPECT_TRUE(FilterInstalled());
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), second_);
  Unregister(Entry(&second_));
  EXPECT_FALSE(FilterInstalled());
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), nullptr);
}

TEST_F(CursorOverrides, IdenticalEntriesNeedOneUnregistrationEach) {
  Register(Entry(&first_));
  Register(Entry(&first_));
  Unregister(Entry(&first_, L"setCursor"));
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), first_);
  Unregister(Entry(&first_));
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), nullptr);
  UnregisterCursorOverride(Entry(&first_));  // not registered: nothing happens
  EXPECT_FALSE(FilterInstalled());
}

TEST_F(CursorOverrides, OnlyMatchingSetCursorEntriesWithACursorAct) {
  Register(Entry(&first_, L"setcursor"));
  Register(Entry(nullptr));
  Register(Entry(&second_, L"HIDECURSOR"));
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), first_) << "any case; no cursor variable and another action do nothing";
  EXPECT_EQ(ShownAfter(WM_LBUTTONDOWN, view_), nullptr) << "another message";
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, other_), nullptr) << "another window";
}

TEST_F(CursorOverrides, TheCursorVariableIsReadAtEachMessage) {
  HCURSOR current = first_;
  Register(Entry(&current));
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), first_);
  current = second_;
  EXPECT_EQ(ShownAfter(WM_MOUSEMOVE, view_), second_);
  Unregister(Entry(&current));
}

}  // namespace
