/*
 * Feeds scripted or typed steps to whatever waits for a user, and turns each step into a gesture
 * on a control or into a dialog's answer. Requests reach the installed driver through the ask
 * functions or direct calls. Most then go through takeStep, which fetches a step, tells the
 * recorder, applies it, and routes a step that does not fit to refused and stepRejected. Window
 * steps only set target_, which later gestures use, so a window must be named before the gestures
 * meant for it unless the waiting window itself is the target. A failure is kept in failure_ and
 * thrown again by later requests, unless an unanswered handler is set. Modifier keys live in a
 * per-thread variable that GetKeyState reads while a gesture runs.
 */
#include "platform/ui/uidriver.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/ui/afxole.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/render.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/uirecorder.h"
#include "platform/ui/windowtable.h"
#include "platform/ui/wnd.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"

namespace nw::ui {
namespace {

// Not owned. ScopedUiDriver sets it and puts it back, so the driver must outlive its scope object.
UiDriver* installedDriver = nullptr;
// Written by HeldModifiers and read by GetKeyState, both on the thread that runs the gesture.
thread_local Modifiers heldModifiers;

// A step that does not fit what is open.
class StepMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers use a pointer after a null check, or end a lambda with a return
// type, without a further return. The exception is caught in takeStep and driveModeless, which
// pass its UTF-8 text on as the reason.
[[noreturn]] void mismatch(const std::wstring& reason) { throw StepMismatch(toUtf8(reason)); }

// Holds the modifiers of a gesture for GetKeyState while it runs.
class HeldModifiers {
 public:
  // Saves the old value because gestures nest: a control-click may open a modal dialog whose own
  // steps run before the click returns. A plain click in that dialog sees no control key, and the
  // outer click sees it again afterwards.
  explicit HeldModifiers(Modifiers m) : previous_(heldModifiers) { heldModifiers = m; }
  ~HeldModifiers() { heldModifiers = previous_; }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  Modifiers previous_;
};

// An id in the step decides alone, and the title is then ignored. Without an id the window text
// must equal the title in full.
bool windowMatches(const CWnd& window, const Step& step) {
  if (step.windowId) return window.templateId() == *step.windowId;
  return window.windowText() == step.windowTitle;
}

std::wstring stepWindowName(const Step& step) {
  return step.windowId ? std::to_wstring(*step.windowId) : quoteText(step.windowTitle);
}

// A window counts as its own descendant, so currentTarget accepts the modal window itself. A null
// window gives false.
bool isDescendant(const CWnd* window, const CWnd* ancestor) {
  for (const CWnd* w = window; w != nullptr; w = w->GetParent())
    if (w == ancestor) return true;
  return false;
}

// The window or the child dialog inside it that the step names.
CWnd* findNamedWindow(CWnd& root, const Step& step) {
  // Depth first, with the root tested before its children, so the outermost match on a branch
  // wins.
  if (windowMatches(root, step)) return &root;
  for (CWnd* child : root.children()) {
    // A child without children of its own is taken for a plain control and skipped; otherwise a
    // button whose text equals the title could be picked as the window.
    if (child->children().empty()) continue;
    if (CWnd* found = findNamedWindow(*child, step)) return found;
  }
  return nullptr;
}

// Covers the steps that applyGesture handles, except Close, which callers test for separately.
// Command is included although it acts on the window and needs no control.
bool isGesture(StepKind kind) {
  switch (kind) {
    case StepKind::SetText: case StepKind::Check: case StepKind::Uncheck: case StepKind::Select:
    case StepKind::Click: case StepKind::DoubleClick: case StepKind::RightClick: case StepKind::EditLabel:
    case StepKind::Key: case StepKind::Drag: case StepKind::Command:
      return true;
    default:
      return false;
  }
}

// Drags the item of the step's source tree and lets go over the step's drop control of `window`.
void dragOnto(const Step& step, CWnd& window, CWnd& source) {
  // Only a tree can be the source. The drop end may be any visible control, but naming drop items
  // requires that to be a tree too.
  auto* tree = dynamic_cast<CTreeCtrl*>(&source);
  if (tree == nullptr) mismatch(L"control " + controlName(step.control) + L" has no items to drag");
  // The press, then the row let go over: each scrolled into view in turn.
  tree->userPointOf(step.items);
  CWnd* onto = window.findDescendant(step.dropControl);
  if (onto == nullptr)
    mismatch(L"window " + std::to_wstring(window.templateId()) + L" has no control " + controlName(step.dropControl));
  if (!onto->IsWindowVisible()) mismatch(L"control " + controlName(step.dropControl) + L" is hidden");
  DropPoint drop;
  drop.window = onto->GetSafeHwnd();
  drop.keys = step.modifiers;
  // Without drop items the drop lands in the middle of the client area: a client of 200 by 100
  // pixels gives (100, 50).
  if (step.dropItems.empty()) {
    RECT client;
    onto->GetClientRect(&client);
    drop.point = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  } else if (auto* ontoTree = dynamic_cast<CTreeCtrl*>(onto)) {
    // Runs after the source row was pointed at, because it may scroll. When both ends are the same
    // tree, the point is measured with the rows as they stand at the drop.
    drop.point = ontoTree->userPointOf(step.dropItems);
  } else {
    mismatch(L"control " + controlName(step.dropControl) + L" has no items to drop on");
  }
  tree->userDrag(step.items, step.modifiers, drop);
}

// The command of `items` a menu or command step names, by id or by text (with or without its
// "&" marks); nullptr when none. A greyed command does not fit.
const MenuItemView* namedMenuItem(const std::vector<MenuItemView>& items, const Step& step) {
  for (const MenuItemView& item : items) {
    // An id takes precedence over text. By text, a step saying "Open" finds "&Open", since both
    // sides are compared without their marks as well.
    const bool named = step.menuId ? item.id == *step.menuId
                                   : item.text == step.text || withoutMnemonics(item.text) == withoutMnemonics(step.text);
    if (!named) continue;
    // The first item that matches decides: a greyed one refuses the step, even if an enabled item
    // with the same text follows.
    if (!item.enabled) mismatch(L"the menu command " + quoteText(item.text) + L" is greyed");
    return &item;
  }
  return nullptr;
}

// A command step: WM_COMMAND to the window, as choosing the item of its menu bar sends it.
void sendWindowCommand(const Step& step, CWnd& window) {
  std::vector<MenuItemView> items;
  // A window without a menu leaves the list empty, so a command given by text is refused below
  // while one given by id still goes out.
  if (const CMenu* menu = window.windowMenu()) items = menuCommands(*menu);
  const MenuItemView* item = namedMenuItem(items, step);
  // Only a text needs a menu item, because the item supplies the id to send. An id missing from
  // the menu is sent as it stands; an id found there but greyed was already refused in
  // namedMenuItem.
  if (item == nullptr && !step.menuId)
    mismatch(L"window " + std::to_wstring(window.templateId()) + L" " + quoteText(window.windowText()) +
             L" has no menu item " + quoteText(step.text));
  window.SendMessage(WM_COMMAND, static_cast<WPARAM>(item != nullptr ? item->id : *step.menuId), 0);
}

// Tells the recorder of a step that was applied, when the scope ends without an exception.
class AnsweredScope {
 public:
  // Keeps a reference to the step, so the step must outlive the scope. The callers declare it
  // outside their try block for that.
  AnsweredScope(UiRecorder* recorder, const Step& step, HWND shown) : recorder_(recorder), step_(step), shown_(shown) {}
  ~AnsweredScope() {
    // A count above the one taken at construction means that applying the step threw. Comparing
    // with zero would be wrong when the scope itself is created while another exception is
    // unwinding, as in a destructor that asks a question.
    if (recorder_ != nullptr && std::uncaught_exceptions() == exceptions_) recorder_->answered(step_, shown_);
  }
  AnsweredScope(const AnsweredScope&) = delete;
  AnsweredScope& operator=(const AnsweredScope&) = delete;

 private:
  UiRecorder* recorder_;
  const Step& step_;
  HWND shown_;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace

// Other kinds of step are returned unchanged. For a starred set step the line is rebuilt from the
// control's name and one star per character, so a text of "abc" shows as "***".
std::wstring stepLineAsShown(const Step& step, HWND window) {
  if (step.kind != StepKind::SetText) return step.line;
  // A control no open window has (a box came up after its dialog closed) may have been a
  // password edit: its text is starred too.
  CWnd* shown = CWnd::FromHandle(window);
  CWnd* control = shown != nullptr ? shown->findDescendant(step.control) : nullptr;
  if (control == nullptr || (control->GetStyle() & ES_PASSWORD) != 0)
    return L"set " + controlName(step.control) + L" \"" + std::wstring(step.text.size(), L'*') + L"\"";
  return step.line;
}

// With an unanswered handler set, an earlier failure does not throw here. The request goes on to
// look for a step, and fail calls the handler only if none fits.
void UiDriver::throwIfFailed() const {
  if (failure_ && !unanswered_) throw UnexpectedUi(*failure_);
}

// The return type is deduced from apply, so this definition has to stand above its callers in this
// file. It repeats after a show step, or when stepRejected returns instead of throwing, as a
// driver that asks again does.
template <class Apply>
auto UiDriver::takeStep(const Situation& situation, Apply apply, HWND shown, bool modeless) {
  throwIfFailed();
  for (;;) {
    std::optional<Step> step = nextStep(situation);
    // Comes before the check for a missing step, so the recorder also gets the situation that
    // found no answer. The text is made after nextStep, which may have waited.
    if (recorder_ != nullptr) recorder_->shown(situation(), shown);
    // Does not return, which is what makes dereferencing the step below valid.
    if (!step) stepsExhausted(situation);
    // A modal request prints its own situation and takes another step. For modeless windows the
    // step goes on to apply, where applyModeless renders the target window.
    if (step->kind == StepKind::Show && !modeless) {
      showText(situation());
      continue;
    }
    try {
      // Inside the try block, so that it is destroyed before a catch clause runs and a refused
      // step is not reported as answered. Exceptions other than the two caught here leave takeStep
      // unhandled.
      AnsweredScope answered(recorder_, *step, shown);
      return apply(*step);
    } catch (const StepMismatch& e) {
      refused(*step, e.what(), situation, shown);
    } catch (const GestureRefused& e) {
      refused(*step, e.what(), situation, shown);
    }
  }
}

void UiDriver::showText(const std::wstring& text) { std::cout << toUtf8(text) << std::flush; }

void UiDriver::fail(const std::string& message) {
  // Only the first failure is kept for later requests to repeat, while the handler and the
  // exception get the current message. The throw is reached when no handler is set.
  if (!failure_) failure_ = message;
  if (unanswered_) unanswered_(message);
  throw UnexpectedUi(message);
}

void UiDriver::refused(const Step& step, const std::string& reason, const Situation& situation, HWND shown) {
  // A box or prompt over a window: the window named last holds the control a set step meant.
  const HWND window = shown != nullptr ? shown : target_;
  if (recorder_ != nullptr) recorder_->refused(step, reason, window);
  // Only this copy gets the line as it may be shown, and stepRejected puts that line into its
  // message.
  Step quoted = step;
  quoted.line = stepLineAsShown(step, window);
  stepRejected(quoted, reason, situation);
}

void UiDriver::stepRejected(const Step& step, const std::string& reason, const Situation& situation) {
  // The message reads as place, step, reason, then the situation on the next line, and what is
  // open is rendered at this moment.
  fail(step.where + ": step '" + toUtf8(step.line) + "': " + reason + "\n" + toUtf8(situation()));
}

void UiDriver::stepsExhausted(const Situation& situation) {
  fail("no step left for what is open:\n" + toUtf8(situation()));
}

// The window named last counts only while it is the modal window or lies inside it; otherwise the
// modal window is used. So a target left over from before a dialog opened does not receive the
// dialog's gestures. Without a modal window the result may be null.
CWnd* UiDriver::currentTarget(CWnd* modal) const {
  CWnd* target = CWnd::FromHandle(target_);
  if (modal == nullptr) return target;
  return target != nullptr && isDescendant(target, modal) ? target : modal;
}

void UiDriver::applyWindowStep(const Step& step, CWnd* modal) {
  // While a modal window runs, only it and the child dialogs inside it can be named. A step that
  // names nothing open leaves target_ as it was.
  if (modal != nullptr) {
    CWnd* found = findNamedWindow(*modal, step);
    if (found == nullptr)
      mismatch(L"window " + stepWindowName(step) + L" is not open; the open window is " +
               std::to_wstring(modal->templateId()) + L" " + quoteText(modal->windowText()));
    // The handle is stored rather than the pointer, so later uses look it up again and get null
    // once the window is gone.
    target_ = found->GetSafeHwnd();
    return;
  }
  // The first match in the thread's window list wins when several windows share a title or id.
  for (CWnd* window : detail::threadWindows()) {
    if (window->reachableByTitle() && windowMatches(*window, step)) {
      target_ = window->GetSafeHwnd();
      return;
    }
  }
  mismatch(L"window " + stepWindowName(step) + L" is not open");
}

void UiDriver::applyGesture(const Step& step, CWnd& window) {
  // Close and Command act on the window itself, so they run before the control lookup, move no
  // focus and hold no modifiers.
  if (step.kind == StepKind::Close) {
    window.SendMessage(WM_CLOSE);
    return;
  }
  if (step.kind == StepKind::Command) {
    sendWindowCommand(step, window);
    return;
  }
  CWnd* control = window.findDescendant(step.control);
  if (control == nullptr)
    mismatch(L"window " + std::to_wstring(window.templateId()) + L" has no control " +
             controlName(step.control));
  if (!control->IsWindowEnabled()) mismatch(L"control " + controlName(step.control) + L" is disabled");
  if (!control->IsWindowVisible()) mismatch(L"control " + controlName(step.control) + L" is hidden");
  // The focus moves before the modifiers are held, so handlers run by the focus change do not see
  // the keys of this gesture.
  if (control->takesFocus() && CWnd::GetFocus() != control) {
    control->SetFocus();
    // What leaving the previous control posted runs before the gesture, as it does between a
    // user's click and first key; it may have closed or hidden the control.
    runPostedMessages();
    control = window.findDescendant(step.control);
    if (control == nullptr || !control->IsWindowEnabled() || !control->IsWindowVisible())
      mismatch(L"control " + controlName(step.control) + L" went away when it took the focus");
  }
  // Held until the gesture returns, including the time a dialog opened by it stays up.
  HeldModifiers held(step.modifiers);
  switch (step.kind) {
    case StepKind::SetText: control->userSetText(step.text); break;
    case StepKind::Check: control->userCheck(true, step.items); break;
    case StepKind::Uncheck: control->userCheck(false, step.items); break;
    case StepKind::Select: control->userSelect(step.items); break;
    case StepKind::Click:
      // A header click uses only the header's value; the step's items and modifiers are not passed
      // on.
      if (step.header) control->userClickHeader(*step.header);
      else control->userClick(step.items, step.modifiers, false);
      break;
    case StepKind::DoubleClick: control->userClick(step.items, step.modifiers, true); break;
    case StepKind::RightClick: control->userRightClick(step.items, step.modifiers); break;
    case StepKind::EditLabel: control->userEditLabel(step.items, step.text); break;
    case StepKind::Key: control->userKey(step.key, step.modifiers); break;
    case StepKind::Drag: dragOnto(step, window, *control); break;
    default: break;
  }
}

void UiDriver::driveModal(CWnd& window) {
  // Kept as a handle because the window may be destroyed before the step is applied. Each call
  // applies one step, so the caller has to call again for as long as the window runs.
  const HWND modal = window.GetSafeHwnd();
  takeStep([&window] { return renderWindow(window); }, [&](const Step& step) {
    CWnd* live = CWnd::FromHandle(modal);
    // If the window has gone in the meantime, the step is spent without effect.
    if (live == nullptr) return;
    if (step.kind == StepKind::Window) {
      applyWindowStep(step, live);
    } else if (step.kind == StepKind::Wait) {
      Clock::sleep(static_cast<std::uint32_t>(step.count));
      // Idle work runs after the pause here, while a wait step in applyModeless only sleeps.
      runIdle();
    } else if (isGesture(step.kind) || step.kind == StepKind::Close) {
      applyGesture(step, *currentTarget(live));
    } else {
      mismatch(L"this step answers no window; window " + std::to_wstring(live->templateId()) + L" " +
               quoteText(live->windowText()) + L" is open");
    }
  }, modal);
}

int UiDriver::answerMessageBox(const MessageBoxRequest& request) {
  return takeStep([&request] { return describeMessageBox(request); }, [&](const Step& step) {
    if (step.kind != StepKind::MessageBox) mismatch(L"a message box is open");
    if (std::find(request.buttons.begin(), request.buttons.end(), step.button) == request.buttons.end())
      mismatch(L"the message box has no " + buttonName(step.button) + L" button");
    // The step's text is a check on the message: "Save" fits a box saying "Save changes?", and an
    // empty text accepts whatever the box says.
    if (!step.text.empty() && request.text.find(step.text) == std::wstring::npos)
      mismatch(L"the message box does not say " + quoteText(step.text));
    return step.button;
  });
}

std::vector<std::wstring> UiDriver::answerFile(const FileRequest& request) {
  return takeStep([&request] { return describeFileRequest(request); }, [&](const Step& step) {
    if (step.kind != StepKind::File) mismatch(L"a file dialog is open");
    // An empty list passes this and the following checks and is returned as it is, which means the
    // dialog was cancelled.
    if (step.paths.size() > 1 && !request.multiSelect) mismatch(L"the file dialog takes one file");
    if (request.mustExist) {
      for (const std::wstring& path : step.paths) {
        // With the default extension "dxf", the path "plan" is accepted when "plan.dxf" exists,
        // yet "plan" is what gets returned. "plan.v2" already has an extension, so nothing is
        // appended to it.
        const bool found = std::filesystem::exists(nw::pathFromWide(path)) ||
                           (!request.defaultExtension.empty() && !nw::pathFromWide(path).has_extension() &&
                            std::filesystem::exists(nw::pathFromWide(path + L"." + request.defaultExtension)));
        if (!found) mismatch(L"the file " + quoteText(path) + L" does not exist");
      }
    }
    return step.paths;
  });
}

std::optional<std::wstring> UiDriver::answerFolder(const FolderRequest& request) {
  // The return type is spelled out because nullopt and a string would deduce to different types;
  // the prompt and pick answers do the same.
  return takeStep([&request] { return describeFolderRequest(request); }, [&](const Step& step) -> std::optional<std::wstring> {
    if (step.kind != StepKind::Folder) mismatch(L"a folder picker is open");
    if (step.paths.empty()) return std::nullopt;
    // Further paths in the step are ignored.
    return step.paths.front();
  });
}

std::optional<std::wstring> UiDriver::answerPrompt(const PromptRequest& request) {
  return takeStep([&request] { return describePrompt(request); }, [&](const Step& step) -> std::optional<std::wstring> {
    if (step.kind != StepKind::Prompt) mismatch(L"a command-line prompt waits");
    if (step.paths.empty()) return std::nullopt;
    // The typed text travels in the step's path list, so an empty string in it is an answer, while
    // an empty list is a cancel.
    return step.paths.front();
  });
}

std::optional<std::vector<std::wstring>> UiDriver::answerPick(const PickRequest& request) {
  return takeStep([&request] { return describePick(request); },
                  [&](const Step& step) -> std::optional<std::vector<std::wstring>> {
                    if (step.kind != StepKind::Pick) mismatch(L"an entity selection waits");
                    if (step.paths.empty()) return std::nullopt;
                    if (step.paths.size() > 1 && !request.multiple) mismatch(L"the prompt takes one entity");
                    return step.paths;
                  });
}

UINT UiDriver::answerPopupMenu(const PopupMenuRequest& request) {
  return takeStep([&request] { return describePopupMenu(request); }, [&](const Step& step) -> UINT {
    if (step.kind != StepKind::Menu) mismatch(L"a popup menu is open");
    // A menu step with neither id nor text dismisses the menu, and 0 stands for no command.
    if (!step.menuId && step.text.empty()) return 0;
    if (const MenuItemView* item = namedMenuItem(request.items, step)) return item->id;
    mismatch(L"the menu has no such command");
  });
}

bool UiDriver::takeProgressCancel(int stepsDone) {
  throwIfFailed();
  // Reached with a failure only when an unanswered handler is set, as throwIfFailed would have
  // thrown otherwise.
  if (failure_) return false;
  const Step* next = peekStep();
  // The step is only looked at until it is due: with a count of 3 the call gives false at 2 steps
  // done and takes the step at 3. A driver that cannot know its next step without waiting gives
  // null, so progress never stops to ask.
  if (next == nullptr || next->kind != StepKind::Cancel || stepsDone < next->count) return false;
  // The situation can be empty because the step is already known.
  const std::optional<Step> step = nextStep([] { return std::wstring(); });
  if (recorder_ != nullptr && step) {
    recorder_->shown(L"progress at step " + std::to_wstring(stepsDone), nullptr);
    recorder_->answered(*step, nullptr);
  }
  return true;
}

void UiDriver::applyModeless(const Step& step, HWND shown) {
  if (step.kind == StepKind::Window) {
    applyWindowStep(step, nullptr);
  } else if (step.kind == StepKind::Wait) {
    Clock::sleep(static_cast<std::uint32_t>(step.count));
  } else if (isGesture(step.kind) || step.kind == StepKind::Close || step.kind == StepKind::Show) {
    // The window named last comes first and `shown` is the fallback. takeModelessStep passes null
    // for it, so there only a live target will do.
    CWnd* window = CWnd::FromHandle(target_);
    if (window == nullptr) window = CWnd::FromHandle(shown);
    if (window == nullptr) mismatch(L"the window named last is closed");
    if (step.kind == StepKind::Show) showText(renderWindow(*window));
    else applyGesture(step, *window);
  } else {
    mismatch(L"this step answers no open window");
  }
}

bool UiDriver::takeModelessStep() {
  throwIfFailed();
  if (failure_) return false;
  const Step* next = peekStep();
  if (next == nullptr) return false;
  // Each return of false below leaves the step in place for a later request, since it was only
  // peeked at. The test matches the one in applyWindowStep, so a step taken here finds its window.
  if (next->kind == StepKind::Window) {
    bool open = false;
    for (CWnd* window : detail::threadWindows())
      open = open || (window->reachableByTitle() && windowMatches(*window, *next));
    if (!open) return false;
  } else if (isGesture(next->kind) || next->kind == StepKind::Close || next->kind == StepKind::Show) {
    if (CWnd::FromHandle(target_) == nullptr) return false;
  } else if (next->kind != StepKind::Wait) {
    return false;
  }
  CWnd* target = CWnd::FromHandle(target_);
  // The last argument marks the call as modeless, so that a show step reaches applyModeless
  // instead of being printed by takeStep.
  takeStep([target] { return target != nullptr ? renderWindow(*target) : std::wstring(); },
           [&](const Step& step) { applyModeless(step, nullptr); }, target_, true);
  return true;
}

bool UiDriver::driveModeless(CWnd& shown) {
  throwIfFailed();
  const HWND shownHandle = shown.GetSafeHwnd();
  // Looks both handles up on each call, because the step may close the window between two
  // renderings.
  const Situation situation = [this, shownHandle] {
    CWnd* window = CWnd::FromHandle(target_);
    if (window == nullptr) window = CWnd::FromHandle(shownHandle);
    return window != nullptr ? renderWindow(*window) : std::wstring(L"(window closed)\n");
  };
  for (;;) {
    std::optional<Step> step = nextStep(situation);
    // Running out of steps is a normal result here, which is why this loop does not use takeStep,
    // where it would be a failure.
    if (!step) return false;
    const HWND target = CWnd::FromHandle(target_) != nullptr ? target_ : shownHandle;
    if (recorder_ != nullptr) recorder_->shown(situation(), target);
    try {
      AnsweredScope answered(recorder_, *step, target);
      applyModeless(*step, shownHandle);
      return true;
    } catch (const StepMismatch& e) {
      refused(*step, e.what(), situation, target);
    } catch (const GestureRefused& e) {
      refused(*step, e.what(), situation, target);
    }
  }
}

std::vector<CWnd*> openModelessWindows() {
  std::vector<CWnd*> open;
  for (CWnd* window : detail::threadWindows()) {
    // Child and modal windows are left out because they are driven through the modal loop or their
    // parent, and hidden ones because the user could not see them.
    if (window->reachableByTitle() && !window->isModal() && (window->GetStyle() & WS_CHILD) == 0 &&
        window->IsWindowVisible())
      open.push_back(window);
  }
  return open;
}

std::wstring describePrompt(const PromptRequest& request) {
  std::wstring text = L"prompt " + quoteText(request.prompt);
  if (!request.keywords.empty()) {
    text += L"\n  keywords:";
    for (const std::wstring& keyword : request.keywords) text += L" " + keyword;
  }
  return text;
}

std::wstring describePick(const PickRequest& request) {
  return L"entity selection " + quoteText(request.prompt) + (request.multiple ? L" (several)" : L" (one)");
}

// Scopes may nest but must end in reverse order, since each one puts back the driver it found.
ScopedUiDriver::ScopedUiDriver(UiDriver& driver) : previous_(installedDriver) { installedDriver = &driver; }
ScopedUiDriver::~ScopedUiDriver() { installedDriver = previous_; }

UiDriver* currentUiDriver() { return installedDriver; }

// The text is used only for the error, but callers build it on every call, even when a driver is
// installed.
UiDriver& requireUiDriver(const std::wstring& situation) {
  if (installedDriver == nullptr) throw UnexpectedUi("no UI driver is installed for:\n" + toUtf8(situation));
  return *installedDriver;
}

UINT askPopupMenu(const PopupMenuRequest& request) {
  return requireUiDriver(describePopupMenu(request)).answerPopupMenu(request);
}

std::optional<std::wstring> askPrompt(const PromptRequest& request) {
  return requireUiDriver(describePrompt(request)).answerPrompt(request);
}

std::optional<std::vector<std::wstring>> askPick(const PickRequest& request) {
  return requireUiDriver(describePick(request)).answerPick(request);
}

std::wstring describeMessageBox(const MessageBoxRequest& request) {
  std::wstring icon;
  // The mask drops the button bits: MB_YESNO with MB_ICONQUESTION is 0x24, and masking with 0xF0
  // leaves 0x20, the question icon. A box without an icon gets no word for it.
  switch (request.type & MB_ICONMASK) {
    case MB_ICONERROR: icon = L" (error)"; break;
    case MB_ICONQUESTION: icon = L" (question)"; break;
    case MB_ICONWARNING: icon = L" (warning)"; break;
    case MB_ICONINFORMATION: icon = L" (information)"; break;
    default: break;
  }
  std::wstring text = L"message box " + quoteText(request.caption) + icon + L": " + quoteText(request.text) + L"\n  buttons:";
  for (int id : request.buttons) text += L" " + buttonName(id);
  return text;
}

std::wstring describeFileRequest(const FileRequest& request) {
  std::wstring text = std::wstring(request.open ? L"open" : L"save") + L" file dialog " + quoteText(request.title);
  if (!request.initialFolder.empty()) text += L"\n  folder: " + quoteText(request.initialFolder);
  if (!request.fileName.empty()) text += L"\n  file name: " + quoteText(request.fileName);
  for (const FileFilter& filter : request.filters) text += L"\n  filter: " + filter.name + L" " + filter.patterns;
  if (request.multiSelect) text += L"\n  several files may be chosen";
  return text;
}

std::wstring describeFolderRequest(const FolderRequest& request) {
  std::wstring text = L"folder picker " + quoteText(request.title);
  if (!request.initialFolder.empty()) text += L"\n  folder: " + quoteText(request.initialFolder);
  return text;
}

std::wstring describePopupMenu(const PopupMenuRequest& request) {
  std::wstring text = L"popup menu";
  // The id is printed beside the text because a menu step may name the command by either.
  for (const MenuItemView& item : request.items) {
    text += L"\n  " + std::to_wstring(item.id) + L" " + quoteText(item.text);
    if (item.checked) text += L" (checked)";
    if (!item.enabled) text += L" (greyed)";
  }
  return text;
}

}  // namespace nw::ui

// Knows only shift, control and alt; other keys read as up.
SHORT GetKeyState(int virtualKey) {
  const nw::ui::Modifiers& m = nw::ui::heldModifiers;
  const bool down = (virtualKey == static_cast<int>(VK_SHIFT) && m.shift) ||
                    (virtualKey == static_cast<int>(VK_CONTROL) && m.control) ||
                    (virtualKey == static_cast<int>(VK_MENU) && m.alt);
  // The high bit makes the SHORT negative (-32768), so both a test for below zero and a mask with
  // 0x8000 see the key as down. The low toggle bit stays clear.
  return down ? static_cast<SHORT>(0x8000) : 0;
}
