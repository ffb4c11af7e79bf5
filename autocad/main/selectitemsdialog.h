// AcadSelectItemsDialog (template 4039): a titled multi-select list of names with OK and
// Cancel; the chosen names come back in list order.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"

namespace nw::plugin {

class AcadSelectItemsDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4039;
  static constexpr int kItems = 4040;

  AcadSelectItemsDialog(std::wstring title, std::vector<std::wstring> items, std::vector<std::wstring> preselected,
                        CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const std::vector<std::wstring>& chosen() const { return chosen_; }

 private:
  std::wstring title_;
  std::vector<std::wstring> items_;
  std::vector<std::wstring> preselected_;
  std::vector<std::wstring> chosen_;
};

// The locked-tables choice: "Lock Feature Tables" over `tables`; true on OK with `chosen` set.
bool ChooseLockedTables(const std::vector<std::wstring>& tables, const std::vector<std::wstring>& preselected,
                        std::vector<std::wstring>& chosen, CWnd* parent);

}  // namespace nw::plugin
