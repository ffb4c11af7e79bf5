/*
 * Looks a colour up in one function-local map, creates and stores the brush on a miss, and empties
 * the map on release.
 */
#include "autocad/reports/solidbrushcache.h"

#include <map>

namespace {

std::map<COLORREF, HBRUSH>& Cache() {
  static std::map<COLORREF, HBRUSH> cache;
  return cache;
}

}  // namespace

HBRUSH GetCachedSolidBrush(COLORREF color) {
  std::map<COLORREF, HBRUSH>& cache = Cache();
  const auto found = cache.find(color);
  if (found != cache.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(color);
  if (brush == nullptr) return nullptr;
  try {
    cache.emplace(color, brush);
  } catch (const std::bad_alloc&) {
    // The brush never reached the map, so no later release would free it.
    DeleteObject(brush);
    return nullptr;
  }
  return brush;
}

void ReleaseCachedSolidBrushes() {
  for (const auto& [color, brush] : Cache()) DeleteObject(brush);
  Cache().clear();
}
