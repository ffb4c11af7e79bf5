// Multiline text inline codes: what each code does to the runs the renderer draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/render/mtextformat.h"
#include "platform/win/codepage.h"

namespace {

using nw::render::MTextParagraph;
using nw::render::parseMText;

// A paragraph's runs as "text" or "text[property…]", joined with " | ", paragraphs with " // ".
std::string describe(const std::vector<MTextParagraph>& paragraphs) {
  std::string out;
  // Separators go before every element but the first, so an empty paragraph between two others
  // still shows, while no paragraphs and one empty paragraph both read as "".
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) out += " // ";
    for (std::size_t r = 0; r < paragraphs[p].size(); ++r) {
      const auto& run = paragraphs[p][r];
      if (r > 0) out += " | ";
      out += nw::toUtf8(run.text);
      std::string properties;
      // Only a height other than the 2.5 passed to parseMText is listed, in whole tenths: 5.0
      // reads as h50.
      if (run.style.height != 2.5) properties += " h" + std::to_string(static_cast<int>(run.style.height * 10));
      if (!run.style.typeface.empty()) properties += " f" + nw::toUtf8(run.style.typeface);
      if (run.style.colorIndex) properties += " c" + std::to_string(*run.style.colorIndex);
      if (run.style.rgb) properties += " rgb" + std::to_string(*run.style.rgb);
      if (run.style.underline) properties += " u";
      if (run.style.overline) properties += " o";
      if (run.style.strikeThrough) properties += " k";
      // Each property was added with a leading space, so dropping the first character leaves "[h50
      // c1]" for two of them.
      if (!properties.empty()) out += "[" + properties.substr(1) + "]";
    }
  }
  return out;
}

// A closing brace restores the style from before its group. \H2x; multiplies the current height,
// 2.5 to 5, where \H4; replaces it. Unmatched braces and the unusable values in \H-1; and \Cx;
// leave text and style as they were.
TEST(MTextFormat, InlineCodesBecomeRunStyles) {
  struct Case {
    const wchar_t* contents;
    const char* runs;
  } cases[] = {
      {L"", ""},
      {L"One\\PTwo\\NThree", "One // Two // Three"},
      {L"{\\C1;red} plain", "red[c1] |  plain"},
      {L"\\H2x;big\\H4;abs", "big[h50] | abs[h40]"},
      {L"{\\fArial|b1|i0|c0;A}{\\FTXT.shx;B}C", "A[fArial] | B[fTXT] | C"},
      {L"\\c255;blue", "blue[rgb255]"},
      {L"\\S1^2;\\S3#4;\\S5/6;", "1/23/45/6"},
      {L"\\Lu\\l \\Oo\\o \\Kk\\k", "u[u] |   | o[o] |   | k[k]"},
      {L"a\\~b\\\\c\\{d\\}", "a b\\c{d}"},
      {L"\\A1;\\pxqc;\\Q15;\\T2;\\W0.8;text", "text"},
      {L"}{x}}y{", "xy"},
      {L"\\H-1;\\Cx;kept", "kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(parseMText(c.contents, 2.5)), c.runs) << nw::toUtf8(c.contents);
}

}  // namespace
