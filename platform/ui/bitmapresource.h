// Named bitmap resources: the pictures bitmap buttons and picture statics name in their
// captions, as a dialog template names a bitmap resource of its module.
//
// A caption names a picture in two forms: "NAME|text" (a button with its picture and the text a
// tool tip shows, and that stands in for a missing picture) or, on an owner-drawn or picture
// button (BS_BITMAP, BS_ICON) or a picture static, the name alone. A name is upper-case letters, digits and underscores. The
// pictures are the BMP files "<NAME>.bmp" in the "Icons" folder beside the running program,
// where the installation puts the module's pictures; each is loaded once and kept for the
// process.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/bitmap.h"

namespace nw::ui {

struct CaptionPicture {
  std::wstring name;  // empty: the caption names no picture
  std::wstring text;  // what the control shows without the picture
};

// Splits a caption into the picture it names and its text; `namesAlone` says whether a caption
// that is a bare name names a picture (owner-drawn buttons, picture statics).
CaptionPicture captionPicture(std::wstring_view caption, bool namesAlone);

// The installed picture of that name; null when there is none. Thread-safe.
HBITMAP namedBitmap(const std::wstring& name);

}  // namespace nw::ui
