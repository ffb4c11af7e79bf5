// An object's class groups as values: the groups the object's field values make, the same
// whichever program wrote the file it came from.
//
// Programs write the same values differently: one leaves out an optional group that holds its
// default (an entity's colour 62, lineweight 370, linetype scale 48 and visibility 60, MTEXT 44
// and 73, LWPOLYLINE 43), another writes it; one writes a record's fields in
// another order. The value groups take each subclass section (an embedded object, group 101,
// counts as a section of its own) and
//   - fill in every optional group the class defaults, with its default, and put the optional
//     groups at the section's end in a fixed order, written or not;
//   - leave out an entity's cached picture (proxy graphics: 92 or 160 and its 310 chunks),
//     which is no value and which some programs drop, and the undocumented first flag (70) of
//     an MTEXT's embedded column object, which programs write as they like;
//   - put the groups of a section that is a record of fields (no code repeats, or repeats only
//     as one run, such as text chunks) in code order, a point's y and z after its x, keeping
//     repeated groups in file order.
// A section with interleaved repeats (vertex lists) keeps its order. Numbers keep their text;
// whoever reads them reads the value. Objects without subclass markers (R12) and proxies (whose
// class is unknown, and whose picture is all there is to see of them) are left as read.
// Checksums and compares over an object's data use these groups, so that an unchanged drawing
// re-saved by another program gives the same checksum and compares equal.
#pragma once

#include "platform/cad/dbmain.h"

namespace nw::cad {

GroupList valueGroups(const AcDbObject& object);

}  // namespace nw::cad
