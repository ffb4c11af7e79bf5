// The UI step language: one gesture or answer per line, shared by the scripted driver (tests),
// the answers file (`nwhost --answers FILE`) and the terminal driver (`nwhost --interactive`).
//
//   # comment                       blank lines and lines starting with # are skipped
//   window 4940                     the window the next steps act on, by template id ...
//   window "Batch Conform"          ... or by title; a modal loop checks it is the one open
//   set 1001 "text"                 type into an edit or an editable combo box
//   check 1002 | uncheck 1002       check box / radio button; with items: list-view rows or
//   check 1003 2                    tree items that have check boxes
//   select 1003 2                   list box, combo box, list view, tab: rows by index or
//   select 1003 "Walls" 4           "text" (several for multiple selection); tree: the path
//   select 1005 "Layers" "Walls"    of item texts from the root
//   click IDOK                      click a button, or an item of a list or tree; modifiers
//   click 1003 4 +ctrl              +shift +ctrl +alt follow the items
//   dblclick 1003 2                 double click (same arguments as click)
//   rclick 1003 2                   right click on an item (a row, a tab), which may open a popup menu
//   click 1003 header 2             click a list view's column header (column 2)
//   edit 1003 2 to "New name"       edit an item's label (list view, tree)
//   drag 1003 "Walls" onto 1004 "Doors" +ctrl   drag a tree item (its path) with the left
//                                   button and let go on an item of a tree (its path) or on a
//                                   control (no items: the middle of it) of the same window
//   key 1003 DELETE +shift          press a key in a control: a key name (RETURN ESCAPE TAB
//                                   SPACE DELETE BACK INSERT UP DOWN LEFT RIGHT HOME END PRIOR
//                                   NEXT F1..F12) or one character in quotes ("A")
//   menu 5506 | menu "Export to Excel" | menu cancel   choose in a popup menu
//   command 40057 | command "Delete"   send a command of the window's menu to the window named
//                                   last (or the modal one): by id, or by its item text (the "&"
//                                   marks may be left out). A window's rendering lists its menu
//                                   under "menu:"; an id the menu lacks is sent as it stands, a
//                                   greyed item is refused
//   close                           close the window (its system-menu close box)
//   msgbox yes ["text"]             answer a message box: ok cancel yes no retry abort ignore;
//                                   the optional text must occur in the box's message
//   file "/path/x.dxf" ["/path/y.dxf" ...] | file cancel     answer a file dialog
//   folder "/path" | folder cancel  answer a folder picker
//   prompt "1,2,0" | prompt cancel  answer a command-line prompt (text, keyword, number, point)
//                                   or cancel it (ESC)
//   pick 1A2F [1A30 ...] | pick cancel   answer an entity-selection prompt with entity handles
//   cancel [N]                      press Cancel of the running progress (at its N-th step)
//   wait 500                        let 500 ms of the platform clock pass, then run the idle loop
//   show                            print what waits (the window as the terminal driver draws
//                                   it, the box, the dialog, the prompt) and go on to the next step
//
// Timing: a step is applied only when the UI is idle, that is when the work the step before
// started has ended: an analysis and its progress, the commands it queued to the drawing (an
// undo, a zoom), the message a worker posts once the drawing takes input again. No barrier
// commands are needed between steps. While a progress runs only `cancel N` is taken: it is the
// way to act on running work. A modal window, message box, file or folder dialog, popup menu or
// prompt takes the next step when it asks for one; a step for a modeless window that is not
// open yet (`window 4012` before the command that opens it) waits until it is. In --interactive
// the host runs on while a modeless window is open, showing it and reading steps for it, until
// the user closes it or ends the input (Ctrl-D).
//
// A control is its numeric id or IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE,
// IDCLOSE, IDHELP. Texts are in double quotes with the escapes \" \\ \n \r \t. Input is UTF-8.
// Parsing is strict: anything else is a StepSyntaxError naming the source and line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/gesture.h"
#include "platform/win/wintypes.h"

namespace nw::ui {

enum class StepKind {
  Window, SetText, Check, Uncheck, Select, Click, DoubleClick, RightClick, EditLabel, Key, Menu, Close,
  MessageBox, File, Folder, Prompt, Pick, Cancel, Wait, Drag, Command, Show
};

struct Step {
  StepKind kind = StepKind::Close;
  std::optional<UINT> windowId;   // window: by template id ...
  std::wstring windowTitle;       // ... or by title
  int control = 0;                // gestures on a control
  ItemPath items;                 // rows, items or a tree path
  int dropControl = 0;            // drag: the control let go over ...
  ItemPath dropItems;             // ... and the item there (none: the control's middle)
  std::optional<int> header;      // click: a list view's column header
  Modifiers modifiers;            // click, dblclick, key, drag
  std::wstring text;              // set, edit (the label), msgbox (expected part), menu and command (by text)
  UINT key = 0;                   // key: the virtual key
  std::optional<UINT> menuId;     // menu, command: by id (menu with neither id nor text: cancel)
  int button = 0;                 // msgbox: IDOK, IDYES, ...
  std::vector<std::wstring> paths;  // file, folder, prompt (the text), pick (handles); empty: cancel
  int count = 0;                  // cancel: the progress step; wait: milliseconds
  std::string where;              // "answers.txt:12", for messages
  std::wstring line;              // the step as written
};

// Base of the UI driver's errors.
class UiDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A step that does not parse; what() is "<where>: <reason>: <line>", the line's quoted texts
// shown as "..." (one may be a password).
class StepSyntaxError : public UiDriverError {
 public:
  using UiDriverError::UiDriverError;
};

// Parses one line (no comment or blank line). `where` names it in errors ("script:3").
Step parseStep(std::string_view line, const std::string& where);
// Parses a whole text of lines; `source` names it in errors (a file name); lines are counted
// from 1. Comments and blank lines are skipped.
std::vector<Step> parseSteps(std::string_view text, const std::string& source);
// True for a line that holds no step (blank or comment).
bool isBlankStepLine(std::string_view line);

// A text in the step language's quotes, with escapes: what the rendering shows and a step can
// take back.
std::wstring quoteText(std::wstring_view text);
// "IDOK" for 1, ... , the number otherwise.
std::wstring controlName(int id);
// "ok", "yes", ... for a button id; empty for others.
std::wstring buttonName(int id);

}  // namespace nw::ui
