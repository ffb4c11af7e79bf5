#include "autocad/main/userstatefiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "kelnorlib/qzdbwin.h"
#include "platform/ui/treectrl.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace nw::plugin {

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 1;
constexpr int kNoFolder = 0;
constexpr int kNoFile = 2;
constexpr int kMaxLevels = 10;
constexpr const wchar_t* kNoSelection = L"No item was selected";

std::wstring FolderTitle(const std::wstring& callerPath) {
  const size_t separator = callerPath.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return callerPath;
  std::wstring title = callerPath.substr(separator + 1);
  if (const size_t dot = title.find(L'.'); dot != std::wstring::npos) title.resize(dot);
  return title;
}

int WriteLines(const std::wstring& name, const std::wstring& callerPath, const std::vector<std::wstring>& lines) {
  std::wstring folder;
  if (!GetUserSettingsFolder(folder, callerPath)) return kNoFolder;
  std::string text;
  for (const auto& line : lines) text += nw::toUtf8(line) + "\n";
  return nw::writeFileAtomic(nw::pathFromWide(folder + name + L".set"), text) ? kDone : kNoFile;
}

// The file's lines; nothing when it cannot be read.
std::optional<std::vector<std::wstring>> ReadLines(const std::wstring& folder, const std::wstring& name) {
  std::string bytes;
  if (!nw::readFile(nw::pathFromWide(folder + name + L".set"), bytes)) return std::nullopt;
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(nw::fromAnsi(std::string_view(bytes).substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

bool IsExpanded(const CTreeCtrl& tree, HTREEITEM item) {
  return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The visible items below and after `item` in top-to-bottom order.
void CollectVisible(const CTreeCtrl& tree, HTREEITEM item, std::vector<std::wstring>& texts) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const std::wstring text = tree.GetItemText(item);
    if (!text.empty()) texts.push_back(text);
    if (IsExpanded(tree, item)) CollectVisible(tree, tree.GetChildItem(item), texts);
  }
}

// False once the walk would go below the tenth level: the rest of the tree is left as it is.
// Only the first item equal to the first line is selected.
bool Restore(CTreeCtrl& tree, HTREEITEM item, int level, const std::vector<std::wstring>& lines, bool& selected) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const std::wstring text = tree.GetItemText(item);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != text) continue;
      tree.EnsureVisible(item);
      if (i == 0 && !selected) {
        selected = true;
        tree.SelectItem(item);
        tree.Expand(item, TVE_EXPAND);
      }
    }
    if (HTREEITEM child = tree.GetChildItem(item)) {
      if (level + 1 > kMaxLevels) return false;
      if (!Restore(tree, child, level + 1, lines, selected)) return false;
    }
  }
  return true;
}

}  // namespace

bool GetUserSettingsFolder(std::wstring& folder, const std::wstring& callerPath) {
  fs::path built = nw::specialFolder(nw::SpecialFolder::AppData);
  folder = nw::wideFromPath(built);
  if (built.empty()) return false;
  for (const std::wstring& level :
       {std::wstring(L"Kelnor Software"), std::wstring(L"Normwright Client"), std::wstring(L"AutoCAD"),
        std::wstring(L"Settings"), FolderTitle(callerPath)}) {
    built /= nw::pathFromWide(level);
    folder = nw::wideFromPath(built);
    std::error_code error;
    if (!fs::is_directory(built, error) && !fs::create_directory(built, error)) return false;
  }
  folder += L"/";
  return true;
}

std::wstring ConnectedDataSource() {
  wchar_t given[256] = L"";
  // 1 while a database is attached.
  return qzDBWin_getActiveDatabaseW(given, nullptr) == 1 ? std::wstring(given) : std::wstring();
}

int SaveTreeExpansion(const std::wstring& treeName, const std::wstring& callerPath, const CTreeCtrl& tree) {
  std::vector<std::wstring> lines;
  const HTREEITEM selected = tree.GetSelectedItem();
  const std::wstring selectedText = selected != nullptr ? tree.GetItemText(selected) : kNoSelection;
  if (!selectedText.empty()) lines.push_back(selectedText);
  if (HTREEITEM first = tree.GetRootItem()) {
    if (IsExpanded(tree, first)) CollectVisible(tree, tree.GetChildItem(first), lines);
    CollectVisible(tree, tree.GetNextSiblingItem(first), lines);
  }
  return WriteLines(L"AcadFTtreeExpansion_" + treeName, callerPath, lines);
}

int RestoreTreeExpansion(const std::wstring& treeName, const std::wstring& callerPath, CTreeCtrl& tree) {
  std::wstring folder;
  if (!GetUserSettingsFolder(folder, callerPath)) return kNoFolder;
  const auto lines = ReadLines(folder, L"AcadFTtreeExpansion_" + treeName);
  if (!lines) return kNoFile;
  bool selected = false;
  Restore(tree, tree.GetRootItem(), 1, *lines, selected);
  return kDone;
}

int SaveSettingsListFile(const std::wstring& listName, const std::wstring& callerPath,
                         const std::vector<std::wstring>& entries) {
  return WriteLines(listName, callerPath, entries);
}

int ReadSettingsListFile(const std::wstring& listName, const std::wstring& callerPath,
                         std::vector<std::wstring>& entries) {
  std::wstring folder;
  if (!GetUserSettingsFolder(folder, callerPath)) return kNoFolder;
  auto lines = ReadLines(folder, listName);
  if (!lines) return kNoFile;
  entries = std::move(*lines);
  return kDone;
}

}  // namespace nw::plugin
