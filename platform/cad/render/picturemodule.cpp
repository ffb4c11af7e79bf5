#include "platform/cad/render/picturemodule.h"

#include "platform/win/ondemandmodule.h"

namespace nw::render {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

PictureModule& pictureModule() {
  return nw::moduleInterface<PictureModule>("libnwpicture.so", "nwPictureModule", &kHere);
}

}  // namespace nw::render
