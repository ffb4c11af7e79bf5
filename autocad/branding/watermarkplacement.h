// Placing and removing certification entities: the watermark that carries a certification
// record, and the marker cells that reserve a watermark's place.
//
// Every change runs under CertEntityChangeScope and a document lock; the entities are created
// protected and are unprotected for a change only. Entities on off, frozen or locked layers are
// erased with those flags lifted for the erase and set back afterwards. Main thread only.
#pragma once

#include "autocad/branding/kndbwatermark.h"
#include "platform/cad/dbents.h"

// Writes the record into the existing watermark (its block, state 0 and record replaced) or,
// for a null id, places a new watermark of record.blockname in the layout named by
// record.layout. The database is the working drawing when null. True when a watermark now
// carries the record.
bool PlaceWatermark(watermarkDataContainer record, const AcGeScale3d& scale, const AcGePoint3d& position,
                    double rotation, AcDbObjectId existingWatermark, bool regen, AcDbDatabase* database = nullptr);
// Points the existing watermark at the block of the name and erases the block it showed before
// once nothing refers to it any more, so that a replacement leaves no earlier certificate; run
// before the replacement's checksums are taken, which cover every block. False when the
// watermark or the block cannot be opened.
bool MoveWatermarkToBlock(AcDbObjectId watermarkId, const CString& blockName, AcDbDatabase* database);
// The watermark the last successful placement wrote; null after a failed one.
AcDbObjectId LastPlacedWatermarkId();
// Erases the watermark (open for read; closed by this call) and, when asked, its block
// definition once nothing refers to it any more.
void RemoveWatermark(KnDbWatermark* watermark, bool eraseBlockWhenUnreferenced);
// Places a protected marker of the block in the current space of the working drawing.
bool PlaceMarker(const CString& blockName, const AcGeScale3d& scale, const AcGePoint3d& position, double rotation,
                 bool regen);
// Erases a marker or watermark of the id, protected or not; false for other entities or when
// the erase fails.
bool EraseCertificationEntity(AcDbObjectId id);
