// FeaturePreviewRequest: one job for the entity-image renderers (acadgfximages.h) — what to
// draw, where the pictures go — and what they give back.
//
// A plain record made on the stack by whoever asks for pictures. Texts and lists start empty;
// the caller sets the size and what to draw. The renderer creates the two images anew on each
// run (the previous ones are released then, so a reused request leaks nothing) and appends the
// paths it writes. Folders end with a separator.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/render/rgbimage.h"
#include "platform/mfc/afx.h"

struct FeaturePreviewRequest {
  std::unique_ptr<nw::render::RgbImage> entityImage;      // the drawn element(s)
  std::unique_ptr<nw::render::RgbImage> backgroundImage;  // the same view without them
  CString elementHandle;     // hexadecimal handle of the element
  CString layoutName;        // the layout the layout renderer draws
  CString drawingFileName;   // without folder; first part of every picture's file name
  CString drawingFolder;
  CString imageFolder;
  CString lastEntityImagePath;
  CString lastBackgroundImagePath;
  int width = 0;
  int height = 0;
  std::vector<CString> handles;  // the elements of a group; the first names the files
  std::vector<CString> entityImagePaths;
  std::vector<CString> backgroundImagePaths;
  CString fixedOutputPath;  // with an empty drawing file name: where the group picture goes
};
