// Whether an entity is annotative, and the annotation scales it carries.
//
// An entity marks its annotative state with the extended data the host writes for it
// (application "AcadAnnotative": "AnnotativeData", "{", version 1, the state, "}"), and keeps one
// context object per annotation scale in its extension dictionary ("AcDbContextDataManager" →
// "ACDB_ANNOTATIONSCALES"), each pointing at a scale of the drawing's "ACDB_ANNOTATIONSCALES"
// collection. Texts, multiline texts, dimensions, leaders, multileaders, hatches and block
// references offer this protocol; other entities answer kNoAnnotationProtocol.
// Scale values are paper units over drawing units (1:50 is 0.02).
#pragma once

#include <vector>

#include "platform/cad/dbents.h"
#include "platform/mfc/afxstr.h"

inline constexpr int kNoAnnotationProtocol = 506;

// 0 and whether the object is annotative; kNoAnnotationProtocol without the protocol.
int AcadGfxIsAnnotative(const AcDbObject* object, bool& annotative);
// 0 when the object already is in that state, else the status of writing it (the object open
// for write); kNoAnnotationProtocol without the protocol.
int AcadGfxSetAnnotative(AcDbObject* object, bool annotative);
// The values of the annotation scales the object carries, in the order of its contexts; false
// (list empty) without the protocol.
bool AcadGfxGetObjectAnnotationScales(const AcDbObject* object, std::vector<double>& values);
// The scale list text of the entity's scales (AnnotationScaleListText); empty when it has none
// or no protocol.
CString AcadGfxGetAnnotationScaleListText(const AcDbEntity* entity);
// Sets the annotative state (false on failure); when annotative, gives the object each scale of
// the list, found in the drawing's collection or made under the name
// AcadGfxMakeAnnotationScaleName. False when a scale cannot be found or made or added to the
// object. The list is emptied in every case.
bool AcadGfxSetAnnotativeScales(AcDbObject* object, AcDbDatabase* database, bool annotative, std::vector<double>& values);
