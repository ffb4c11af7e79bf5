// One process-wide modeless tool window of a kind: the open one, made anew by Replace, and the
// ones that were closed, kept allocated until the next Replace or Release so that a window can
// destroy itself from inside one of its own handlers.
#pragma once

#include <memory>
#include <vector>

template <typename Window>
class ToolWindowInstance {
 public:
  Window* current() const { return current_.get(); }
  // Ends and destroys the open window and makes a new one (not yet created).
  Window* Replace() {
    retired_.clear();
    if (current_) {
      std::unique_ptr<Window> old = std::move(current_);
      old->EndDialog(IDOK);
      if (old->GetSafeHwnd() != nullptr) old->DestroyWindow();
    }
    current_ = std::make_unique<Window>();
    return current_.get();
  }
  // The window stops being the open one; it is freed at the next Replace or Release.
  void Retire(const Window* window) {
    if (current_ && current_.get() == window) retired_.push_back(std::move(current_));
  }
  // Destroys the open window, which retires it.
  void Close() {
    if (current_ && current_->GetSafeHwnd() != nullptr) current_->DestroyWindow();
    Retire(current_.get());
  }
  // Destroys the open window and frees every window.
  void Release() {
    if (current_ && current_->GetSafeHwnd() != nullptr) current_->DestroyWindow();
    current_.reset();
    retired_.clear();
  }

 private:
  std::unique_ptr<Window> current_;
  std::vector<std::unique_ptr<Window>> retired_;
};
