// Detail tables of dimensions, hatches, leaders and multileaders: one block of rows per feature,
// with labelled sub-tables whose values come from the feature's key-in phrases and are turned
// into words through fixed value tables (lineweights, arrowheads, attachments and the like).
#pragma once

#include <string>

#include "tools/dictprint/reportcontext.h"

namespace nw::dictprint {

void WriteDimensionsTable(PageWriter& out, const ReportContext& context,
                          const dict::DictionaryEntry& entry);
void WriteHatchesTable(PageWriter& out, const ReportContext& context,
                       const dict::DictionaryEntry& entry);
void WriteLeadersTable(PageWriter& out, const ReportContext& context,
                       const dict::DictionaryEntry& entry);
void WriteMLeadersTable(PageWriter& out, const ReportContext& context,
                        const dict::DictionaryEntry& entry);

// A lineweight index shown: "Default", "ByBlock", "ByLayer" or millimetres ("%04.2f"); an index
// outside the table is shown as written.
std::string WeightText(const std::string& index);
// Red, green and blue of a colour number as six lower-case hexadecimal digits: AutoCAD's colour
// index (1..255) in the AutoCAD vocabulary, else MicroStation's default colour table (0..255);
// empty for a number outside it.
std::string PaletteColour(int number, const Vocabulary& vocabulary);
// The line colour of a leader or multileader with its swatch.
std::string ColourCell(const dict::DictionaryEntry& entry, std::size_t row, const std::string& colour,
                       char quote, const Vocabulary& vocabulary);

}  // namespace nw::dictprint
