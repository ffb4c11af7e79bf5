// What a user gesture names inside a control: rows, items and tree paths, and held modifiers.
//
// Drivers hand these to the control the step names; each control says what it accepts and
// refuses the rest with GestureRefused (a user cannot check a push button or type into a
// read-only edit), so a wrong step fails instead of being ignored.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nw::ui {

// A row or item: by index (0-based) or by its text. In a tree, a gesture's items are the path of
// item texts (or sibling indexes) from the root down.
struct ItemRef {
  std::optional<int> index;
  std::wstring text;
  static ItemRef byIndex(int i) { return {i, {}}; }
  static ItemRef byText(std::wstring t) { return {std::nullopt, std::move(t)}; }
};
using ItemPath = std::vector<ItemRef>;

struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// A gesture the control cannot take; what() says why.
class GestureRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text of an item reference for messages: 3 or "Walls".
std::wstring describeItem(const ItemRef& item);
std::wstring describeItems(const ItemPath& items);

// Index of the item in `texts` that the reference names: the index when in range, else the
// first text equal to the reference's text. Throws GestureRefused naming `what` when none.
int resolveItem(const ItemRef& item, const std::vector<std::wstring>& texts, const char* what);

}  // namespace nw::ui
