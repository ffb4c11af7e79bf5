// Multiline text contents split into paragraphs of uniformly formatted runs, as the renderer
// draws them.
//
// Inline codes: \P (and the column break \N) end a paragraph; { } open and close a group whose
// changes end with it; \H<h>; sets the height (\H<f>x; scales it), \f<family>|…; and
// \F<file>; the typeface (a font file gives its name without extension), \C<index>; a colour
// index, \c<rgb>; a true colour, \L/\l, \O/\o and \K/\k underline, overline and strike
// through on and off; \S<top>^<bottom>; (or / or #) stacks show as "top/bottom"; \~ is a
// space and \\, \{, \} stand for themselves. Other codes with values (\A, \Q, \T, \W, \p) are
// taken out. Text that is not a code is kept as it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw::render {

struct MTextStyle {
  double height = 0;              // drawing units
  std::wstring typeface;          // empty: the text style's
  std::optional<int> colorIndex;  // 0 by block, 256 by layer, else an index
  std::optional<std::uint32_t> rgb;
  bool underline = false, overline = false, strikeThrough = false;
  bool operator==(const MTextStyle&) const = default;
};

struct MTextRun {
  std::wstring text;
  MTextStyle style;
};

using MTextParagraph = std::vector<MTextRun>;

// The paragraphs of the contents; runs start with the base height and the style's typeface.
// Adjacent runs of the same style are joined. An empty contents gives one empty paragraph.
std::vector<MTextParagraph> parseMText(const std::wstring& contents, double baseHeight);

}  // namespace nw::render
