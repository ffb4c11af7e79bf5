#include "autocad/fte/storednameselect.h"

int SelectStoredName(CComboBox& list, const CString& name) {
  int found = CB_ERR;
  if (!name.IsEmpty()) {
    found = list.FindStringExact(-1, name.GetString());
    if (found == CB_ERR) found = list.FindString(-1, name.GetString());
    if (found == CB_ERR) found = list.AddString(name.GetString());
  }
  list.SetCurSel(found);
  return found;
}
