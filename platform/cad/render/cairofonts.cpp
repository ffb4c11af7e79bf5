/*
 * Resolves typeface names to cairo font faces and measures text with them. Each public function
 * goes through one cache: the first request for a name runs the fontconfig match, builds an
 * unhinted font of size 1 and measures a capital H, and later requests reuse that entry. Map
 * entries do not move when others are added, so a returned face pointer stays usable.
 */
#include "platform/cad/render/cairofonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

#include "platform/win/codepage.h"

namespace nw::render::cairofonts {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

struct FaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
struct ScaledFontDeleter {
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

struct CachedFace {
  std::unique_ptr<cairo_font_face_t, FaceDeleter> face;
  std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter> unitFont;  // size 1, for measuring
  // Stays in force when the font is in error or its H has no height.
  double capHeight = 0.73;
};

cairo_font_face_t* matchFace(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Added after the requested family, so it ranks as second choice.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFallbackFamily));
  // Both substitutions must run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return cairo_toy_font_face_create(kFallbackFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);  // the face keeps its own reference
  return face;
}

CachedFace& cachedFace(std::wstring_view typeface) {
  // The transparent comparator lets find take the view without building a string.
  static std::map<std::wstring, CachedFace, std::less<>> cache;
  auto found = cache.find(typeface);
  if (found != cache.end()) return found->second;
  CachedFace entry;
  entry.face.reset(matchFace(nw::toUtf8(typeface)));
  cairo_matrix_t size, ctm;
  cairo_matrix_init_identity(&size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  // With metric hinting on, measurements at size 1 would be rounded to whole units and useless for
  // scaling.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  entry.unitFont.reset(cairo_scaled_font_create(entry.face.get(), &size, &ctm, options));
  cairo_font_options_destroy(options);
  cairo_text_extents_t h;
  cairo_scaled_font_text_extents(entry.unitFont.get(), "H", &h);
  if (cairo_scaled_font_status(entry.unitFont.get()) == CAIRO_STATUS_SUCCESS && h.height > 0) entry.capHeight = h.height;
  return cache.emplace(std::wstring(typeface), std::move(entry)).first->second;
}

}  // namespace

cairo_font_face_t* fontFace(std::wstring_view typeface) { return cachedFace(typeface).face.get(); }

double capHeight(std::wstring_view typeface) { return cachedFace(typeface).capHeight; }

TextMeasure measureText(std::wstring_view typeface, std::wstring_view text) {
  CachedFace& face = cachedFace(typeface);
  std::string utf8 = nw::toUtf8(text);
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(face.unitFont.get(), utf8.c_str(), &extents);
  TextMeasure measure;
  measure.advance = extents.x_advance;
  // Cairo's y grows downwards, so the bearing of ink above the baseline is negative. Height 0.9
  // with bearing -0.7 gives ascent 0.7 and descent 0.2.
  measure.ascent = extents.height > 0 ? -extents.y_bearing : 0;
  measure.descent = extents.height > 0 ? extents.height + extents.y_bearing : 0;
  return measure;
}

}  // namespace nw::render::cairofonts
