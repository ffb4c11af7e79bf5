// One feature as a row of the interchange text's [Features] section, and back.
//
// FeatureToInterchangeRow writes the 50 cells (52 with the Id and Parent Id columns) of a
// feature: a cell whose check flag is off stays empty, "value[range]" cells carry the range
// list in brackets. In MicroStation format colours, weights, line styles, their ranges and the
// drafting commands are written in the standard's terms (through GlobalCommands and its
// mapping); in AutoCAD format as the feature holds them. Free texts that would not stay one
// cell (a comma outside brackets, a double quote) are written with each double quote as two
// single quotes and enclosed in double quotes; DecodeTextCell undoes that. Numbers take their
// column's fixed decimals, or every digit they need when those would round them.
//
// ReadFeatureInterchangeRow reads the cells other than Type, Id and Parent Id into a new
// feature: each field and its check flag (and range) is cleared, then set from a non-empty
// cell; a cell that cannot be read adds its column's message and fails the row, and so does a
// text (a name, a range, the drafting commands) longer than the feature's field for it holds
// ("<column> longer than <n> characters."), which is never stored cut.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/interchangetext.h"

class Feature;
class InterchangeTable;

// The column names and types of [Features]; with ids "Id" and "Parent Id" come first.
std::vector<CString> FeatureInterchangeColumnNames(bool withIds);
std::vector<CString> FeatureInterchangeColumnTypes(bool withIds);
// "ENDOFFOLDER" in the Name and Type cells (after two empty id cells with ids), the rest empty.
std::vector<CString> FeatureInterchangeFolderEndRow(bool withIds);

// The feature's row, in column order. False (row shorter than the names) when writing failed.
bool ToVectorStrings(const Feature& feature, std::vector<CString>& row, bool microStation, bool withIds);


// The column whose text of the feature its row would give back changed ("Name" or
// "Description"), else empty: the format reads each two single quotes as a double quote, so a
// text holding two of them (or a single quote before a double quote) does not come back whole.
CString InterchangeChangedTextColumn(const Feature& feature);

// Reads the row's cells (but Type and the ids) into `feature`; the messages of failing cells
// are appended to `messages`. True when no cell failed.
bool ReadFeatureInterchangeRow(const InterchangeTable& table, int row, bool microStation, Feature& feature,
                               CString& messages);

// Cell readers of the import. A colour: "ByLayer" 256, "ByBlock" 0 (AutoCAD; any case), an
// RGB colour text as its colour index, else an integer (AutoCAD) or the standard's colour
// (MicroStation). Empty cells and unreadable texts fail.
bool ParseColorCell(const CString& cell, bool microStation, int& color);
// A weight: "ByLayer" -1, "ByBlock" -2, "Default" -3 (AutoCAD; any case), else the number
// times `factor`, to the nearest whole (AutoCAD), or the standard's weight (MicroStation).
bool ParseWeightCell(const CString& cell, bool microStation, int& weight, double factor);
// "value[range]": the text before the first "[" and the text up to the first "]"; a cell
// without "[" is all value; "[" without "]" fails. An empty cell gives two empty texts.
bool SplitValueAndRange(const CString& cell, CString& value, CString& range);
// Empty (after trimming): hasValue 0, true. Else hasValue 1 and the number must read.
bool ParseOptionalInt(int& hasValue, int& number, const CString& cell);
bool ParseOptionalDouble(int& hasValue, double& number, const CString& cell);
// The cell, trimmed, is "ENDOFFOLDER" (any case).
bool IsFolderEndCell(const CString& cell);
