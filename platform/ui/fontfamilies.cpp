#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/wingdi.h"
#include "platform/win/casefold.h"
#include "platform/win/fontcatalogue.h"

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

// Every face fontconfig lists, ordered by family (without case), then style.
std::vector<FontFace> systemFaces() {
  std::vector<FontFace> faces;
  for (const nw::FontFaceEntry& entry : nw::fontCatalogue().faces()) {
    FontFace face;
    face.family = entry.family.substr(0, LF_FACESIZE - 1);
    face.style = entry.style.substr(0, LF_FACESIZE - 1);
    face.fullName = entry.fullName.substr(0, LF_FULLFACESIZE - 1);
    face.weight = entry.weight;
    face.italic = entry.italic;
    face.fixedPitch = entry.fixedPitch;
    face.type = entry.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    face.charset = entry.latin ? ANSI_CHARSET : SYMBOL_CHARSET;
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
