// The XML form of a SymbologyRecord: a "SymRoot" element whose children carry the record's fields
// under their own names, with only the groups of the element's class (iFeatureType).
//
// Texts are UTF-8 in the XML, so every character survives. Besides the classic groups, class 7
// writes an "mleader" group, so a multileader's symbology comes back too. Not carried: the leader
// text size, the block size limits and measurements, and the two iNoDrawingScale fields.
#pragma once

#include "qvslib/src/ftm/symbologyrecord.h"

// The XML text of the record; false when the document had no root element.
bool WriteSymbologyXml(const SymbologyRecord& record, CString& text);
// Sets every field whose element is present (texts cut to their field); false for an empty text
// or a document without a root element.
bool ReadSymbologyXml(SymbologyRecord& record, const CString& text);
