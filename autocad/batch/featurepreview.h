// What a mapping of batch conform will do to a faulty element, in pictures: the mapping preview
// (the element alone, before and after taking the target feature's symbology, same framing) and
// the zoom preview (seven zoom steps in the context of the element's space, with and without
// the element, before and after), and the symbology a preview applies.
//
// Promises:
// - The element's drawing is left as it was: an open document is changed only inside a
//   transaction that is aborted, under its write lock, which is released; a drawing read from
//   disk is thrown away unsaved. This holds also when a step fails or throws.
// - The standards routines' message-box switch has the same value afterwards as before, and the
//   symbology writer shows no box while a preview draws.
// - Images go to the client data folders "FeaturePreview" and "FeaturePreview/Fixed" and
//   replace earlier files of the same name.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "autocad/common/previewimagepair.h"
#include "autocad/conform/conformdataset.h"
#include "platform/mfc/afx.h"

class Feature;

// Side of the zoom preview's pictures, and its zoom steps.
inline constexpr int kZoomPreviewSize = 150;

// The two pictures and descriptions of a mapping preview. The second picture is empty when the
// element could not be opened for writing or no replacement symbology was chosen.
struct MappingPreview {
  CString faultyImage;
  CString faultyDescription;
  CString targetImage;
  CString targetDescription;
};

// The symbology a preview applies for the target feature (the caller owns it): a feature drafted
// and conformed by ranges asks for concrete values (null on Cancel); a library-block feature
// without a fixed block asks for the block (Cancel keeps the feature's symbology); else a copy.
std::unique_ptr<FeatureSymbology> GetReplacementSymbology(const Feature& target, const CString& tableName);

// A description text with every ", " and ";" on a line of its own.
CString PreviewDescriptionText(CString description);

// The mapping preview of the element (of `set`) with pictures side x side. False, with nothing
// drawn, when the side is 3 or less, the element's group is not in the set, the target is of
// another element class, or the drawing can be neither locked nor read (the last with the box
// "Can not read file :" + path).
bool BuildMappingPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                         const CString& tableName, int side, MappingPreview& preview);

// The zoom preview's image sets ("before", then "after" when the replacement could be applied:
// entity images first, background images second) and the caption of the window. False, with the
// box "Can not read file :" + path, when the drawing can be neither locked nor read.
bool BuildZoomPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                      const CString& tableName, std::vector<PreviewImagePair>& sets, CString& caption);

// Builds the zoom preview and, with both image sets, shows them in the switching window.
void ShowZoomPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                     const CString& tableName);
