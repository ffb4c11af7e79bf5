/*
 * Walks a window tree depth first and writes it as indented text, two blanks per level. renderInto
 * writes a window's heading, menu and children, and renderControl writes a plain control's line or
 * hands a control with content of its own back to renderInto. Both append to one string that
 * renderWindow owns.
 */
#include "platform/ui/render.h"

#include "platform/ui/popupmenu.h"
#include "platform/ui/steps.h"
#include "platform/ui/wnd.h"

namespace nw::ui {
namespace {

void renderInto(CWnd& window, int depth, std::wstring& out);

// Hidden is read from the window's own style bit, so a visible control inside a hidden parent is
// not marked.
std::wstring flags(const CWnd& w) {
  std::wstring text;
  if (!w.IsWindowEnabled()) text += L" (disabled)";
  if ((w.GetStyle() & WS_VISIBLE) == 0) text += L" (hidden)";
  if (CWnd::GetFocus() == &w) text += L" (focus)";
  return text;
}

// The window's menu bar under a "menu:" line, so a `command` step can name its items.
void renderMenuBar(const CWnd& window, const std::wstring& indent, std::wstring& out) {
  const CMenu* menu = window.windowMenu();
  if (menu == nullptr) return;
  std::vector<std::wstring> lines;
  renderMenu(*menu, indent + L"    ", lines);
  out += indent + L"  menu:\n";
  for (const std::wstring& line : lines) out += line + L"\n";
}

void renderControl(CWnd& control, int depth, std::wstring& out) {
  const std::wstring indent(static_cast<std::size_t>(depth) * 2, L' ');
  // A template id or children make the control a window in its own right, which is rendered with
  // its whole subtree instead of one line.
  if (control.templateId() != 0 || !control.children().empty()) {
    renderInto(control, depth, out);
    return;
  }
  const std::wstring id = control.GetDlgCtrlID() == IDC_STATIC ? L"-" : controlName(control.GetDlgCtrlID());
  const std::wstring className = control.windowClass().empty() ? L"Window" : control.windowClass();
  out += indent + id + L" " + className + L" " + control.renderValue() + flags(control) + L"\n";
  std::vector<std::wstring> details;
  control.renderDetails(details);
  for (const std::wstring& line : details) out += indent + L"    " + line + L"\n";
  renderMenuBar(control, indent, out);
}

void renderInto(CWnd& window, int depth, std::wstring& out) {
  const std::wstring indent(static_cast<std::size_t>(depth) * 2, L' ');
  out += indent + L"window " + std::to_wstring(window.templateId()) + L" " + quoteText(window.windowText());
  // Modal takes precedence over child; a modeless window at the top gets neither mark.
  if (window.isModal()) out += L" (modal)";
  else if (depth > 0) out += L" (child)";
  out += flags(window) + L"\n";
  renderMenuBar(window, indent, out);
  // The list is held locally, so the loop does not depend on the window's own list while controls
  // render.
  const std::vector<CWnd*> children = window.children();
  for (CWnd* child : children) {
    if (::IsWindow(child->GetSafeHwnd())) renderControl(*child, depth + 1, out);
  }
}

}  // namespace

std::wstring renderWindow(CWnd& window) {
  std::wstring out;
  if (window.GetSafeHwnd() == nullptr) return L"(window closed)\n";
  renderInto(window, 0, out);
  return out;
}

void setPaintBold(void* hdc, bool bold) {
  // The handle must point to a PaintRecord, since the cast cannot check it.
  if (hdc != nullptr) static_cast<PaintRecord*>(hdc)->bold = bold;
}

}  // namespace nw::ui
