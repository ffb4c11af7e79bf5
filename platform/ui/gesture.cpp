#include "platform/ui/gesture.h"

#include "platform/ui/steps.h"
#include "platform/win/codepage.h"

namespace nw::ui {

std::wstring describeItem(const ItemRef& item) {
  return item.index ? std::to_wstring(*item.index) : quoteText(item.text);
}

std::wstring describeItems(const ItemPath& items) {
  std::wstring text;
  for (const ItemRef& item : items) text += (text.empty() ? L"" : L" ") + describeItem(item);
  return text;
}

int resolveItem(const ItemRef& item, const std::vector<std::wstring>& texts, const char* what) {
  if (item.index) {
    if (*item.index >= 0 && *item.index < static_cast<int>(texts.size())) return *item.index;
    throw GestureRefused(std::string("has no ") + what + " " + std::to_string(*item.index) + " (it has " +
                         std::to_string(texts.size()) + ")");
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == item.text) return static_cast<int>(i);
  throw GestureRefused(std::string("has no ") + what + " " + toUtf8(quoteText(item.text)));
}

}  // namespace nw::ui
