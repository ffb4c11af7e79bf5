#include "platform/cad/render/picturemodule.h"

#include "platform/win/ondemandmodule.h"

namespace nw::render {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

PictureModule& pictureModule() {
  static PictureModule& module = nw::moduleInterface<PictureModule>("libnwpicture.so", "nwPictureModule", &kHere);
  return module;
}

}  // namespace nw::render
