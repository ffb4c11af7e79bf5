// An option page of the feature table editor as the template gallery shows it: made on its own,
// without the editor around it, and showing a linear feature, whose options fill the page.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

// Page: an option page with Create(parent) and LoadFeature(Feature*).
template <class Page>
std::unique_ptr<CDialog> LinearFeaturePage() {
  static Feature linear;  // the page keeps the feature's address while it is shown
  linear.Symbology.iElementClass = FEATURETYPE_LINEAR;
  auto page = std::make_unique<Page>();
  if (!page->Create(nullptr)) return nullptr;
  page->LoadFeature(&linear);
  return page;
}
