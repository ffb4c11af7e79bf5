// The host layer: the plug-in's one road to the host's documents, drawings, editor and
// environment. Every other subsystem reaches AutoCAD through these functions. Each family has
// its own header; this one gathers them. The conventions every function follows are stated in
// acadgfxdocs.h.
#pragma once

#include "autocad/common/acadgfxblocks.h"     // blocks, references and attributes
#include "autocad/common/acadgfxblocksizes.h" // block statistics and block file sizes
#include "autocad/common/acadgfxdocs.h"       // documents, databases, handles, entity data
#include "autocad/common/acadgfxhost.h"       // system variables, workspaces, version switch
#include "autocad/common/acadgfxlayers.h"     // layers
#include "autocad/common/acadgfxlayouts.h"    // layouts and spaces
#include "autocad/common/acadgfxmlines.h"     // multilines
#include "autocad/common/acadgfxplacements.h" // watermark and marker placements
#include "autocad/common/acadgfxselection.h"  // pickfirst selection and area selection
#include "autocad/common/acadgfxstyles.h"     // linetypes, text styles and fonts
#include "autocad/common/acadgfxunits.h"      // units and annotation scales
#include "autocad/common/acadgfxxrefs.h"      // xrefs and xref records
#include "autocad/common/crcaccumulator.h"    // entity checksums
#include "autocad/common/layerfilters.h"      // layer filter trees
#include "autocad/common/namepatterns.h"      // name patterns
