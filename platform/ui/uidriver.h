// The UI driver: where every window, message box, file dialog, popup menu and command-line
// prompt gets its user.
//
// One driver is installed for the process (ScopedUiDriver). Modal loops, message boxes, file
// and folder dialogs, popup menus and progress pumps ask it for the next step (see steps.h for
// the language) and it applies the step: a gesture on a control of the window that waits, or the
// answer the dialog asked for. The three drivers differ only in where steps come from and in
// what a step that does not fit does:
//  - ScriptedDriver (tests) and AnswersFileDriver (`nwhost --answers FILE`) take steps from a
//    queue; a step that does not fit, or a window or box that finds no step left, throws
//    UnexpectedUi with the text of what is open (the window's rendering, the box's message);
//  - TerminalDriver (`nwhost --interactive`) prints what is open and reads steps from the user,
//    who is told what did not fit and asked again.
// A failure is sticky: once a queue driver has failed, every later request throws the same error
// again, so a failure that system code swallows still fails the run. For shutdown code, which
// cannot take an exception, endRunWhenUnanswered turns that throw into the host's exit. A
// recorder (uirecorder.h) may keep the transcript and the snapshots of what was shown.
//
// With no driver installed, anything that waits for the user throws UnexpectedUi.
// REQUIRES: windows, boxes and dialogs run on the thread that installed the driver.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/steps.h"
#include "platform/ui/winuser.h"

class CWnd;

namespace nw::ui {

class UiRecorder;

// A window, message box, dialog or prompt that no step answers, or a step that does not fit what is open.
// what() says which and holds the text of what is open (UTF-8).
class UnexpectedUi : public UiDriverError {
 public:
  using UiDriverError::UiDriverError;
};

struct MessageBoxRequest {
  std::wstring text;
  std::wstring caption;
  UINT type = MB_OK;
  std::vector<int> buttons;  // IDOK, IDCANCEL, ... in the box's order
};

struct FileFilter {
  std::wstring name;      // "Drawings (*.dxf)"
  std::wstring patterns;  // "*.dxf;*.dwg"
};

struct FileRequest {
  bool open = true;  // false: a save dialog
  std::wstring title;
  std::wstring initialFolder;
  std::wstring fileName;
  std::wstring defaultExtension;  // without the dot
  std::vector<FileFilter> filters;
  bool multiSelect = false;
  bool mustExist = false;  // open dialogs: every chosen file must exist
};

struct FolderRequest {
  std::wstring title;
  std::wstring initialFolder;
};

// A command-line prompt that no queued input answered.
struct PromptRequest {
  std::wstring prompt;                 // "Specify insertion point:"
  std::vector<std::wstring> keywords;  // the keywords it offers
};

// An entity-selection prompt.
struct PickRequest {
  std::wstring prompt;    // "Select objects:"
  bool multiple = false;  // several entities may be picked
};

struct MenuItemView {
  UINT id = 0;
  std::wstring text;
  bool enabled = true;
  bool checked = false;
};

struct PopupMenuRequest {
  std::vector<MenuItemView> items;  // commands only, sub-menus' in their places; no separators
};

// The text of what waits for a step, made only when a driver shows it.
using Situation = std::function<std::wstring()>;

class UiDriver {
 public:
  UiDriver() = default;
  virtual ~UiDriver() = default;
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  // Takes the next step for the running modal window and applies it: a window step, a gesture
  // on one of its controls (or of a child dialog's), close, or wait.
  void driveModal(CWnd& window);
  // The button the box's answer names (IDOK, IDYES, ...).
  int answerMessageBox(const MessageBoxRequest& request);
  // The chosen paths (one unless multiSelect); empty when the dialog was cancelled.
  std::vector<std::wstring> answerFile(const FileRequest& request);
  // The chosen folder; nullopt when cancelled.
  std::optional<std::wstring> answerFolder(const FolderRequest& request);
  // The text typed at the prompt; nullopt when cancelled (ESC).
  std::optional<std::wstring> answerPrompt(const PromptRequest& request);
  // The handles of the picked entities; nullopt when cancelled.
  std::optional<std::vector<std::wstring>> answerPick(const PickRequest& request);
  // The chosen command; 0 when the menu was dismissed.
  UINT answerPopupMenu(const PopupMenuRequest& request);
  // Takes a `cancel N` step when it is next and the progress has done at least N steps.
  bool takeProgressCancel(int stepsDone);
  // Applies the next step when it acts on an open modeless window (a window step naming an
  // open window, a gesture on the window named last, or wait). False when the next step is for
  // something not open yet, or no step is known without waiting.
  bool takeModelessStep();
  // Waits for the next step for the open modeless windows, `shown` (or the window named last)
  // being what the user sees, and applies it. False when the source has no step left.
  bool driveModeless(CWnd& shown);
  // From now on a request that no step answers, or that comes after a failure and finds no
  // step that fits, calls `unanswered` with the text of what is open instead of throwing: code
  // that cannot take an exception (shutdown, destructors) asks such questions. `unanswered`
  // must not return (it ends the process).
  using Unanswered = std::function<void(const std::string&)>;
  void endRunWhenUnanswered(Unanswered unanswered) { unanswered_ = std::move(unanswered); }

  // Records what is shown and taken from now on (null: nothing); not owned.
  void setRecorder(UiRecorder* recorder) { recorder_ = recorder; }

  // The first failure, when one happened (queue drivers).
  const std::optional<std::string>& failure() const { return failure_; }

 protected:
  // The next step; nullopt when the source has none left. `situation` is the text of what waits
  // for the step.
  virtual std::optional<Step> nextStep(const Situation& situation) = 0;
  // The next step when it is known without waiting for the user; it stays next. nullptr else.
  virtual const Step* peekStep() = 0;
  // A `show` step: the text of what waits. The default writes it on stdout.
  virtual void showText(const std::wstring& text);
  // A step that does not fit; its line is as it may be shown (stepLineAsShown). The default
  // records and throws UnexpectedUi.
  virtual void stepRejected(const Step& step, const std::string& reason, const Situation& situation);
  // Nothing left to answer `situation`. The default records and throws UnexpectedUi.
  [[noreturn]] virtual void stepsExhausted(const Situation& situation);
  [[noreturn]] void fail(const std::string& message);

 private:
  template <class Apply>
  auto takeStep(const Situation& situation, Apply apply, HWND shown = nullptr, bool modeless = false);
  void throwIfFailed() const;
  void refused(const Step& step, const std::string& reason, const Situation& situation, HWND shown);
  void applyModeless(const Step& step, HWND shown);
  void applyWindowStep(const Step& step, CWnd* modal);
  void applyGesture(const Step& step, CWnd& window);
  CWnd* currentTarget(CWnd* modal) const;

  HWND target_ = nullptr;  // the window named by the last window step
  std::optional<std::string> failure_;
  Unanswered unanswered_;
  UiRecorder* recorder_ = nullptr;
};

// The step as a transcript or an error may show it: the text of a set step is starred, as the
// window's rendering shows it, when its control is a password edit of `window` or is not there
// (its window closed: it may have been one).
std::wstring stepLineAsShown(const Step& step, HWND window);

// The visible top-level modeless windows a window step may name, in creation order.
std::vector<CWnd*> openModelessWindows();

// Installs `driver` for the process while the object lives, then puts back the one before.
class ScopedUiDriver {
 public:
  explicit ScopedUiDriver(UiDriver& driver);
  ~ScopedUiDriver();
  ScopedUiDriver(const ScopedUiDriver&) = delete;
  ScopedUiDriver& operator=(const ScopedUiDriver&) = delete;

 private:
  UiDriver* previous_;
};

// The installed driver, or nullptr.
UiDriver* currentUiDriver();
// The installed driver; throws UnexpectedUi naming `situation` when none is installed.
UiDriver& requireUiDriver(const std::wstring& situation);

// The installed driver's answers, for the layers that show these (the menu classes'
// TrackPopupMenu, the editor's prompts and picks). Without a driver they throw UnexpectedUi.
UINT askPopupMenu(const PopupMenuRequest& request);
std::optional<std::wstring> askPrompt(const PromptRequest& request);
std::optional<std::vector<std::wstring>> askPick(const PickRequest& request);

// Texts of requests as drivers show them.
std::wstring describeMessageBox(const MessageBoxRequest& request);
std::wstring describeFileRequest(const FileRequest& request);
std::wstring describeFolderRequest(const FolderRequest& request);
std::wstring describePopupMenu(const PopupMenuRequest& request);
std::wstring describePrompt(const PromptRequest& request);
std::wstring describePick(const PickRequest& request);

}  // namespace nw::ui
