/*
 * Flattens one layout's comparison into a list and moves a current index through it. LoadLayout
 * must come first; until then, and for a layout without differences, the index is -1 and each move
 * returns nothing.
 */
#include "autocad/compare/dcelementnavigator.h"

namespace {

const wchar_t kModel[] = L"Model";

}  // namespace

void DcElementNavigator::LoadLayout(const CString& layoutName, const DcEngine& engine) {
  elements_.clear();
  index_ = -1;
  const auto found = engine.layoutComparisons.find(layoutName);
  if (found == engine.layoutComparisons.end()) return;
  const CString& layout = found->first;
  const DcLayoutComparison& comparison = found->second;
  // Two elements only in one, one differing pair and one only in two give indexes 0 and 1, then 2,
  // then 3.
  for (const CString& handle : comparison.onlyInOne) elements_.push_back({layout, handle, CString()});
  for (const auto& [one, two] : comparison.different) elements_.push_back({layout, one, two});
  for (const CString& handle : comparison.onlyInTwo) elements_.push_back({layout, CString(), handle});
  if (!elements_.empty()) index_ = 0;
}

std::optional<DcLayoutElement> DcElementNavigator::Current() const {
  if (index_ < 0 || index_ >= GetCount()) return std::nullopt;
  return elements_[static_cast<std::size_t>(index_)];
}

std::optional<DcLayoutElement> DcElementNavigator::First() {
  index_ = elements_.empty() ? -1 : 0;
  return Current();
}

std::optional<DcLayoutElement> DcElementNavigator::Last() {
  index_ = GetCount() - 1;
  return Current();
}

// At the last element this returns the same element again, so the end shows only in an unchanged
// GetIndex.
std::optional<DcLayoutElement> DcElementNavigator::Next() {
  if (index_ < GetCount() - 1) ++index_;
  return Current();
}

std::optional<DcLayoutElement> DcElementNavigator::Previous() {
  if (index_ > 0) --index_;
  return Current();
}

std::vector<CString> DcCommonLayoutNames(const DcEngine& engine) {
  // Listed even when the common layouts hold no model space; LoadLayout then finds nothing.
  std::vector<CString> names{CString(kModel)};
  for (const CString& name : engine.inBoth.layouts)
    if (name.CompareNoCase(kModel) != 0) names.push_back(name);
  return names;
}
