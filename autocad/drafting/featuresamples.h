// Sample entities that stand for a feature's drafting command in a feature preview: fixed
// geometry per command (dimension sizes follow the drawing's DIMTXT, the centre mark its
// DIMCEN), or the feature's block for block features.
//
// BuildFeatureSampleEntities gives new entities that belong to no database; the caller appends
// them to `database` (the scratch drawing they were made for) or lets them go. A command without
// a sample gives the text "Drafting command is not defined"; a block that neither the drawing
// nor the feature's library holds gives "Can't display Block". A library block is first copied
// into `database`, so a reference never names a block of another drawing; so is each sample
// dimension's picture block, which stays there when the caller lets the dimension go. Main
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/dbents.h"

class Feature;

std::vector<std::unique_ptr<AcDbEntity>> BuildFeatureSampleEntities(const Feature& feature, AcDbDatabase& database);
