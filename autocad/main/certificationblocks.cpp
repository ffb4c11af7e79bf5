#include "autocad/main/certificationblocks.h"

#include "autocad/common/blocklibrarypath.h"
#include "autocad/main/pluginstate.h"
#include "qvslib/src/base/filepaths.h"

std::optional<CString> ResolveCertificationLibrary(const std::wstring& library) {
  CString name(library.c_str());
  // Drawings are DXF files here: a name of one is taken as it stands.
  if (library.find(L".dwg") == std::wstring::npos && GetPathExtension(name).CompareNoCase(L"dxf") != 0)
    name += L".dwg";
  CString path;
  if (!ResolveBlockLibraryPath(name, path)) return std::nullopt;
  return path;
}

void GetUserCertificationBlocks(CString& libraryPath, CString& watermarkBlock, CString& markerBlock) {
  const auto& profile = nw::plugin::Plugin().profile;
  libraryPath = ResolveCertificationLibrary(profile.blockLibrary).value_or(CString());
  watermarkBlock = profile.watermarkBlock.c_str();
  markerBlock = profile.markerBlock.c_str();
}
