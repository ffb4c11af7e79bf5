// Range texts of distances and lineweights, between the forms the feature tables store and the
// forms dialogs show, and the lineweight table.
//
// A range text is a ","-separated list of pieces; a piece is one value or two values separated
// by "-" (low first); a piece with more "-" parts keeps its first value. No blanks are expected.
// Lineweight codes are the host's lineweights in hundredths of a millimetre; the table pairs
// the 24 standard codes with their widths in inches (three decimals). No function reports an
// error: the formatters return false and leave their output alone, the converters return an
// empty text.
#pragma once

#include "platform/mfc/afx.h"

// Each value read in the working drawing's linear units (acdbDisToF, LUNITS) and written back
// in them at precision 5 (acdbRToS); true with the text in `out`, or false (out untouched)
// when a value does not read or write.
bool FormatDistanceRanges(CString ranges, CString& out);
// As FormatDistanceRanges, the values written "%.6f".
bool FormatDistanceRangesDecimal(CString ranges, CString& out);

// Inch values ("0.010-0.020,0.039") to codes ("25-50,100"); an unparsable value counts as 0.
CString LineweightRangesToCodes(CString ranges);
// Codes to inch values written "%.3f".
CString LineweightCodeRangesToInches(CString ranges);
// The table's width of a code; a code off the table takes the width of the nearest code
// (the smaller of two equally near).
double LineweightCodeToInches(int code);
// The table's code of a width; a width off the table takes the code of the nearest width.
int LineweightInchesToCode(double inches);
