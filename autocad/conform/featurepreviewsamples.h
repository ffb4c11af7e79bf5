// The sample elements a feature's picture shows: fixed geometry chosen by the feature's
// drafting command (the text after the first ';', lower-cased), taken from the first row of the
// sample table whose key the command contains ("_pline" or "_line", "_circle", …, "_mleader").
// Dimension sizes follow the drawing's DIMTXT (or the feature's dimension text height), leader
// sizes the feature's leader arrow size; a text feature's height shows in its sample text.
//
// Commands without a row ("_box", 3D polylines) give no sample. Main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"

class Feature;

// Appends the sample of the feature's command to the database's model space: the main element
// is returned (null when there is no row or it could not be appended); the other elements'
// ids go to `extras` when given. With `marker` set, polyline samples have no end squares.
AcDbObjectId BuildFeatureSampleGeometry(AcDbDatabase* database, const Feature& feature,
                                        std::vector<AcDbObjectId>* extras, bool marker);
// 1 when the feature's drafting command (after the first ';', any case) makes a 3D solid.
int IsSolidDraftingCommand(const Feature& feature);
