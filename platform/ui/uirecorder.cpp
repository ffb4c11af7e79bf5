#include "platform/ui/uirecorder.h"

#include <exception>

#include "platform/ui/snapshot.h"
#include "platform/ui/uidriver.h"
#include "platform/ui/wnd.h"
#include "platform/win/codepage.h"

namespace nw::ui {

void UiRecorder::setSnapshots(const std::filesystem::path& folder, std::ostream* paths) {
  snapshots_ = folder;
  paths_ = paths;
}

void UiRecorder::write(const std::string& text) {
  for (std::ostream* out : transcripts_) *out << text << std::flush;
}

void UiRecorder::shown(const std::wstring& text, HWND window) {
  write(toUtf8(text) + (text.ends_with(L'\n') ? "" : "\n"));
  if (window != nullptr && snapshotted_.insert(window).second) snapshot(window, "shown");
}

void UiRecorder::answered(const Step& step, HWND window) {
  write("> " + toUtf8(stepLineAsShown(step, window)) + "\n");
  if (window != nullptr) snapshot(window, "after");
}

void UiRecorder::refused(const Step& step, const std::string& reason, HWND window) {
  write("> " + toUtf8(stepLineAsShown(step, window)) + "\n  refused: " + reason + "\n");
}

void UiRecorder::snapshot(HWND handle, const char* moment) {
  CWnd* window = CWnd::FromHandle(handle);
  if (!snapshots_ || window == nullptr) return;
  const std::string name = std::to_string(++count_ + 10000).substr(1) + "-" + std::to_string(window->templateId()) + "-" +
                           moment + ".png";
  const std::filesystem::path file = *snapshots_ / name;
  std::string line;
  try {
    std::filesystem::create_directories(*snapshots_);
    line = "snapshot: " + file.string();
    for (const std::string& fault : writeWindowSnapshot(*window, file)) line += "\n  snapshot fault: " + fault;
  } catch (const std::exception& e) {
    line = std::string("snapshot not written: ") + e.what();
  }
  if (paths_ != nullptr) *paths_ << line << "\n" << std::flush;
  write(line + "\n");
}

}  // namespace nw::ui
