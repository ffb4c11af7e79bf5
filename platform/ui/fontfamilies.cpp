#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/wingdi.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"

namespace {

struct FontFace {
  std::wstring family;
  std::wstring style;
  std::wstring fullName;
  BYTE charset = ANSI_CHARSET;
  DWORD type = TRUETYPE_FONTTYPE;
  LONG weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
};

std::wstring stringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return nw::fromAnsi(reinterpret_cast<const char*>(value));
}

int integerOf(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// Every face fontconfig lists, ordered by family (without case), then style.
std::vector<FontFace> systemFaces() {
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, FC_CHARSET,
                       static_cast<char*>(nullptr)),
      FcObjectSetDestroy);
  std::vector<FontFace> faces;
  if (!pattern || !objects) return faces;
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(FcFontList(nullptr, pattern.get(), objects.get()),
                                                             FcFontSetDestroy);
  if (!set) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FontFace face;
    face.family = stringOf(font, FC_FAMILY).substr(0, LF_FACESIZE - 1);
    if (face.family.empty()) continue;
    face.style = stringOf(font, FC_STYLE).substr(0, LF_FACESIZE - 1);
    face.fullName = stringOf(font, FC_FULLNAME).substr(0, LF_FULLFACESIZE - 1);
    face.weight = FcWeightToOpenType(integerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
    face.italic = integerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.fixedPitch = integerOf(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
    FcBool outline = FcTrue;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    face.type = outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    FcCharSet* characters = nullptr;
    const bool latin = FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
                       FcCharSetHasChar(characters, 'A') && FcCharSetHasChar(characters, 'z');
    face.charset = latin ? ANSI_CHARSET : SYMBOL_CHARSET;
    faces.push_back(std::move(face));
  }
  std::stable_sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
    return std::make_tuple(nw::foldCase(a.family), a.style, a.charset) <
           std::make_tuple(nw::foldCase(b.family), b.style, b.charset);
  });
  return faces;
}

template <std::size_t N>
void copyName(WCHAR (&target)[N], const std::wstring& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, target);
  target[n] = L'\0';
}

void describe(const FontFace& face, ENUMLOGFONTEXW& font, TEXTMETRICW& metrics) {
  font = ENUMLOGFONTEXW{};
  metrics = TEXTMETRICW{};
  const BYTE pitch = face.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
  font.elfLogFont.lfWeight = face.weight;
  font.elfLogFont.lfItalic = face.italic ? 1 : 0;
  font.elfLogFont.lfCharSet = face.charset;
  font.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(pitch | (face.fixedPitch ? FF_MODERN : FF_DONTCARE));
  copyName(font.elfLogFont.lfFaceName, face.family);
  copyName(font.elfFullName, face.fullName.empty() ? face.family : face.fullName);
  copyName(font.elfStyle, face.style);
  copyName(font.elfScript, face.charset == ANSI_CHARSET ? L"Western" : L"Symbol");
  metrics.tmWeight = face.weight;
  metrics.tmItalic = font.elfLogFont.lfItalic;
  metrics.tmCharSet = face.charset;
  metrics.tmPitchAndFamily = font.elfLogFont.lfPitchAndFamily;
}

std::map<HDC, std::unique_ptr<CDC>>& deviceContexts() {
  thread_local std::map<HDC, std::unique_ptr<CDC>> contexts;
  return contexts;
}

}  // namespace

int EnumFontFamiliesExW(HDC hdc, const LOGFONTW* request, FONTENUMPROCW proc, LPARAM data, DWORD) {
  if (hdc == nullptr || request == nullptr || proc == nullptr) return 0;
  const std::wstring wantedFace = request->lfFaceName;
  const bool anyCharset = request->lfCharSet == DEFAULT_CHARSET;
  int answer = 1;
  const FontFace* previous = nullptr;
  for (const FontFace& face : systemFaces()) {
    if (!anyCharset && face.charset != request->lfCharSet) continue;
    if (!wantedFace.empty() && !nw::equalsNoCase(face.family, wantedFace)) continue;
    // Without a face name each family is named once; with one, each of its styles.
    if (previous != nullptr && nw::equalsNoCase(previous->family, face.family) &&
        (wantedFace.empty() || (previous->style == face.style && previous->charset == face.charset)))
      continue;
    previous = &face;
    ENUMLOGFONTEXW font;
    TEXTMETRICW metrics;
    describe(face, font, metrics);
    answer = proc(&font.elfLogFont, &metrics, face.type, data);
    if (answer == 0) break;
  }
  return answer;
}

HDC GetDC(HWND) {
  auto context = std::make_unique<CDC>();
  const HDC handle = context->recordingHandle();
  deviceContexts().emplace(handle, std::move(context));
  return handle;
}

int ReleaseDC(HWND, HDC hdc) { return deviceContexts().erase(hdc) != 0 ? 1 : 0; }
