#include "platform/ui/controlfactory.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/richedit.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/spinbuttonctrl.h"
#include "platform/ui/static.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/treectrl.h"
#include "platform/win/casefold.h"

namespace nw::ui {

std::unique_ptr<CWnd> makeControl(std::wstring_view className) {
  auto is = [className](const wchar_t* name) { return equalsNoCase(className, name); };
  if (is(WC_BUTTONW)) return std::make_unique<CButton>();
  if (is(WC_EDITW)) return std::make_unique<CEdit>();
  if (is(WC_STATICW)) return std::make_unique<CStatic>();
  if (is(WC_LISTBOXW)) return std::make_unique<CListBox>();
  if (is(WC_COMBOBOXW)) return std::make_unique<CComboBox>();
  if (is(WC_LISTVIEWW)) return std::make_unique<CListCtrl>();
  if (is(WC_TREEVIEWW)) return std::make_unique<CTreeCtrl>();
  if (is(WC_TABCONTROLW)) return std::make_unique<CTabCtrl>();
  if (is(PROGRESS_CLASSW)) return std::make_unique<CProgressCtrl>();
  if (is(RICHEDIT_CLASSW)) return std::make_unique<CRichEditCtrl>();
  if (is(TRACKBAR_CLASSW)) return std::make_unique<CSliderCtrl>();
  if (is(UPDOWN_CLASSW)) return std::make_unique<CSpinButtonCtrl>();
  return std::make_unique<CWnd>();
}

}  // namespace nw::ui
