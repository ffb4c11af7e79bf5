// The font catalogue module (libnwfonts.so): the font folders and faces fontconfig knows, loaded
// the first time they are asked for (see ondemandmodule.h), so a run that lists no fonts never
// loads fontconfig and FreeType.
//
// fontCatalogue throws nw::ModuleLoadError, naming the module and the cause, when it cannot be
// loaded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nw {

// One face as fontconfig describes it.
struct FontFaceEntry {
  std::wstring family, style, fullName;
  int weight = 400;  // OpenType weight
  bool italic = false;
  bool fixedPitch = false;
  bool outline = true;  // a scalable face, not a bitmap one
  bool latin = true;    // it has the Latin letters A and z
};

class FontCatalogue {
 public:
  // The font folders, those below the configured ones included, that exist.
  virtual std::vector<std::filesystem::path> fontFolders() = 0;
  // Every face listed, those without a family name left out, in fontconfig's order.
  virtual std::vector<FontFaceEntry> faces() = 0;

 protected:
  ~FontCatalogue() = default;
};

FontCatalogue& fontCatalogue();

}  // namespace nw
