// PreviewImagePair: the before-and-after preview of one element, as conform hands it to the
// bitmap switching dialog: one bitmap file per zoom step (step 0 first) of the element now and
// after the change.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

struct PreviewImagePair {
  CString firstText;
  CString secondText;
  std::vector<CString> firstImages;
  std::vector<CString> secondImages;
};
