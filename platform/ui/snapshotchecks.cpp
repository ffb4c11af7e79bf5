#include "platform/ui/snapshotchecks.h"

#include <algorithm>

#include "platform/ui/bitmapresource.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/edit.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/steps.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/wnd.h"
#include "platform/win/codepage.h"

namespace nw::ui::snapshot {
namespace {

constexpr DWORD kStaticKind = 0x001F;  // SS_TYPEMASK

std::string describe(const CWnd& control) {
  const int id = control.GetDlgCtrlID();
  return "control " + (id == IDC_STATIC ? std::string("-") : toUtf8(controlName(id))) + " (" + toUtf8(control.windowClass()) +
         ")";
}

// The character a password edit shows for each of its own; 0 for any other control.
wchar_t passwordCharacter(const CWnd& control) {
  const auto* edit = dynamic_cast<const CEdit*>(&control);
  return edit != nullptr && (control.GetStyle() & ES_PASSWORD) != 0 ? edit->GetPasswordChar() : L'\0';
}

// A push button draws its caption on one line over its face.
bool isPushButton(const CWnd& control) {
  if (control.windowClass() != L"Button") return false;
  const DWORD kind = control.GetStyle() & BS_TYPEMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || (control.GetStyle() & BS_PUSHLIKE) != 0;
}

bool isClosedCombo(const CWnd& control) {
  return dynamic_cast<const CComboBox*>(&control) != nullptr && (control.GetStyle() & 0x3) != CBS_SIMPLE;
}

// The picture the control's caption names, as its painter reads the caption.
CaptionPicture namedPicture(const CWnd& control) {
  const DWORD style = control.GetStyle();
  if (control.windowClass() == L"Button")
    return captionPicture(control.windowText(), (style & (BS_BITMAP | BS_ICON)) != 0 || (style & BS_TYPEMASK) == BS_OWNERDRAW);
  if (control.windowClass() == L"Static") return captionPicture(control.windowText(), (style & kStaticKind) == SS_BITMAP);
  return {};
}

// A control that shows a fixed text where it stands and is never scrolled: a label, a check box
// or radio button's text beside its mark, a group box's caption. (A push button's caption has
// its own rule; edits and lists scroll or end their texts in "...".)
bool showsFixedText(const CWnd& control) {
  const DWORD style = control.GetStyle();
  if (control.windowClass() == L"Static") {
    const DWORD kind = style & kStaticKind;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
  }
  if (control.windowClass() != L"Button" || (style & BS_PUSHLIKE) != 0) return false;
  const DWORD kind = style & BS_TYPEMASK;
  return kind == BS_GROUPBOX || kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
         kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// A control the user acts on (a button, check box or radio button, an edit, a combo box, a
// list): where two of these overlap, one covers the other. Group boxes, labels and pictures lie
// under or around other controls by design.
bool isActedOn(const CWnd& control) {
  if (control.windowClass() == L"Button") return (control.GetStyle() & BS_TYPEMASK) != BS_GROUPBOX;
  return dynamic_cast<const CEdit*>(&control) != nullptr || dynamic_cast<const CComboBox*>(&control) != nullptr ||
         control.windowClass() == L"ListBox" || control.windowClass() == WC_LISTVIEWW ||
         control.windowClass() == WC_TREEVIEWW;
}

bool isGroupBox(const CWnd& control) {
  return control.windowClass() == L"Button" && (control.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX;
}

// Whether a control that starts inside a group box's frame ends outside it (by more than the
// frame's line), so that it runs across the frame.
bool runsPastFrame(const Box& control, const Box& group) {
  constexpr double kFrameLine = 2;
  const bool startsInside = control.x > group.x && control.x < group.right() && control.y > group.y && control.y < group.bottom();
  return startsInside && (control.right() > group.right() + kFrameLine || control.bottom() > group.bottom() + kFrameLine);
}

// Whether one box covers more of the other than a border both may share (controls stacked
// edge to edge, a dialog unit apart, share their two-pixel border lines).
bool overlap(const Box& a, const Box& b) {
  constexpr double kSharedBorder = 2;
  return std::min(a.right(), b.right()) - std::max(a.x, b.x) > kSharedBorder &&
         std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > kSharedBorder;
}

}  // namespace

std::vector<std::string> pictureFaults(const std::vector<ControlRecord>& records, UINT templateId) {
  std::vector<std::string> found;
  for (const ControlRecord& record : records) {
    const CWnd& control = *record.control;
    const std::string name = describe(control);
    if (!record.window.holds(record.box)) found.push_back(name + " lies outside the window");
    if (record.box.w < 0 || record.box.h < 0) found.push_back(name + " has a negative size");
    if (record.spilled) found.push_back(name + " draws outside its rectangle");
    for (const auto& [item, box] : record.items) {
      if (!record.window.holds(box)) found.push_back(name + " has " + toUtf8(item) + " outside the window");
      else if (!record.box.holds(box)) found.push_back(name + " has " + toUtf8(item) + " outside its rectangle");
    }
    for (const ControlRecord::Part& part : record.parts)
      if (!part.home.holds(part.box)) found.push_back(name + " draws " + toUtf8(part.name) + " outside its row");
    if (!record.cutLine.empty() && showsFixedText(control))
      found.push_back(name + " shows its text cut at \"" + toUtf8(record.cutLine) + "\"");
    const bool closedCombo = isClosedCombo(control);
    const auto* tabs = dynamic_cast<const CTabCtrl*>(&control);
    const CaptionPicture named = namedPicture(control);
    const bool push = isPushButton(control);
    // A picture button (BS_BITMAP, BS_ICON) may stand blank; a text button shows its text or the
    // picture its caption names.
    if (push && (control.GetStyle() & (BS_BITMAP | BS_ICON)) == 0 && record.texts.empty() &&
        (named.name.empty() || namedBitmap(named.name) == nullptr))
      found.push_back(name + " shows a blank face");
    for (const auto& [text, box] : record.texts) {
      if (closedCombo && box.y >= record.box.y + kComboHeight) found.push_back(name + " shows its items while closed");
      if (tabs != nullptr && box.y >= record.box.y + tabs->itemHeight()) found.push_back(name + " shows its items as lines");
      if (!named.name.empty() && (text.find(named.name) != std::wstring::npos))
        found.push_back(name + " shows the picture name \"" + toUtf8(named.name) + "\"");
      if (push && box.w > record.box.w - 2) found.push_back(name + " shows its caption cut");
      if (const wchar_t shown = passwordCharacter(control); shown != L'\0' && text.find_first_not_of(shown) != std::wstring::npos)
        found.push_back(name + " shows a password in clear");
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CWnd& control = *records[i].control;
    if (!isActedOn(control)) continue;
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      const CWnd& other = *records[j].control;
      if (&other != &control && other.GetParent() == control.GetParent() && isActedOn(other) &&
          overlap(records[i].box, records[j].box))
        found.push_back(describe(other) + " lies over " + describe(control));
    }
  }
  for (const ControlRecord& group : records) {
    if (!isGroupBox(*group.control)) continue;
    for (const ControlRecord& other : records)
      if (!isGroupBox(*other.control) && other.control->GetParent() == group.control->GetParent() &&
          runsPastFrame(other.box, group.box))
        found.push_back(describe(*other.control) + " runs past the frame of " + describe(*group.control));
  }
  for (std::string& line : found) line = std::to_string(templateId) + ": " + line;
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace nw::ui::snapshot
