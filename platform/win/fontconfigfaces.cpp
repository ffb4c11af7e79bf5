// The font catalogue module's entry: the folders and faces fontconfig knows (fontcatalogue.h).
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/win/codepage.h"
#include "platform/win/fontcatalogue.h"

namespace nw {
namespace {

bool isFolder(const std::filesystem::path& p) {
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

std::wstring stringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  // Takes the first value only (index 0). The string belongs to the pattern and must not be freed
  // here.
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return nw::fromAnsi(reinterpret_cast<const char*>(value));
}

int integerOf(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  // A failed lookup leaves value untouched, so the fallback is what comes back.
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

class FontconfigCatalogue final : public FontCatalogue {
 public:
  std::vector<std::filesystem::path> fontFolders() override {
    std::vector<std::filesystem::path> folders;
    // With the fonts loaded the list holds the folders below the configured ones too, where the
    // fonts are (/usr/share/fonts/truetype/dejavu).
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) return folders;
    std::unique_ptr<FcStrList, decltype(&FcStrListDone)> list(FcConfigGetFontDirs(config.get()), FcStrListDone);
    if (!list) return folders;
    // Each string belongs to the list, so it is copied into a path. The list is declared after the
    // configuration and so is released before it.
    while (FcChar8* dir = FcStrListNext(list.get())) {
      const std::filesystem::path folder(reinterpret_cast<const char*>(dir));
      if (isFolder(folder)) folders.push_back(folder);
    }
    return folders;
  }

  std::vector<FontFaceEntry> faces() override {
    // An empty pattern sets no conditions, so it matches every font. Only properties named in the
    // object set below reach the results; one read later but not named there would always yield
    // its fallback.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, FC_CHARSET,
                         static_cast<char*>(nullptr)),
        FcObjectSetDestroy);
    std::vector<FontFaceEntry> faces;
    if (!pattern || !objects) return faces;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(FcFontList(nullptr, pattern.get(), objects.get()),
                                                               FcFontSetDestroy);
    if (!set) return faces;
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FontFaceEntry face;
      face.family = stringOf(font, FC_FAMILY);
      if (face.family.empty()) continue;
      face.style = stringOf(font, FC_STYLE);
      face.fullName = stringOf(font, FC_FULLNAME);
      // Fontconfig has its own weight scale: regular is 80 there and becomes 400, bold is 200 and
      // becomes 700.
      face.weight = FcWeightToOpenType(integerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
      // Oblique faces count as italic too.
      face.italic = integerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
      // Spacing values ascend: proportional 0, dual 90, mono 100, charcell 110. Dual-width faces
      // therefore stay out.
      face.fixedPitch = integerOf(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
      FcBool outline = FcTrue;
      FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
      face.outline = outline != FcFalse;
      FcCharSet* characters = nullptr;
      // The lookup must come first, since characters stays null when it fails.
      face.latin = FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
                   FcCharSetHasChar(characters, 'A') && FcCharSetHasChar(characters, 'z');
      faces.push_back(std::move(face));
    }
    return faces;
  }
};

}  // namespace
}  // namespace nw

// C linkage keeps the name unmangled, so it matches the string fontCatalogue() passes to
// moduleInterface. The object is static, so callers never delete it.
extern "C" __attribute__((visibility("default"))) nw::FontCatalogue* nwFontCatalogue() {
  static nw::FontconfigCatalogue catalogue;
  return &catalogue;
}
