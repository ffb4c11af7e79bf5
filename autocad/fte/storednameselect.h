// Showing a stored name in a list of names that is not sorted (the symbology panel's linetypes,
// the multileader group's linetypes): a longer name beginning with the stored one may come
// before it, so the entry equal to the name (without regard to case) is taken first, then the
// first entry beginning with it, else the name is added. An empty name selects nothing, as every
// entry begins with it. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/combobox.h"

// Selects the entry that shows `name` and returns its index; CB_ERR (nothing selected) for an
// empty name.
int SelectStoredName(CComboBox& list, const CString& name);
