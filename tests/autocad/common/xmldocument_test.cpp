/*
 * Checks the XML tree, its tolerant reader and its writer. Texts are kept in encoded form and
 * decoded on request, and a position ties texts, comments and CDATA sections to their place among
 * the child elements. A document is loaded from a file or from text, reports the outcome through
 * GetError and can be changed and saved to memory or to a file. Save answers 1 for success and 0
 * for failure. The writer lays the tree out anew, so the tests compare later saves with the first
 * one and not with the input.
 */
#include "qvslib/src/base/xmldocument.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cerrno>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "tests/support/testenv.h"

namespace {

using nwtest::readText;
using nwtest::TempDir;
using nwtest::writeText;

// Has no byte-order mark, which a loaded document's own declaration may carry.
const std::string kDecl = XmlHeader::StandardDeclaration();

std::wstring wide(const std::filesystem::path& path) { return nw::wideFromPath(path); }

// Saves into a string and fails the test if Save does not report success.
std::string memorySave(XmlDocument& doc) {
  std::string out;
  EXPECT_EQ(doc.Save(out, true), 1);
  return out;
}

TEST(XmlModel, StartTagsNamesAndAttributes) {
  XmlElement root;
  // AddElement takes the inside of a start tag, so the attribute is split off from the name. The
  // form with angle brackets works too.
  XmlElement* a = root.AddElement("a b=\"1\"");
  EXPECT_EQ(a->GetName(true), "a");
  ASSERT_EQ(a->GetAttributeCount(), 1u);
  EXPECT_EQ(a->GetAttributes()[0]->GetName(true), "b");
  EXPECT_EQ(a->GetAttributes()[0]->GetValue(true), "1");
  // An index past the end gives a null pointer, which the reading loops further down can test for.
  EXPECT_EQ(a->GetAttributes()[3], nullptr);
  EXPECT_EQ(a->GetContents()[0], nullptr);
  EXPECT_EQ(a->GetParent(), &root);
  EXPECT_EQ(root.AddElement("<c>")->GetName(true), "c");
  EXPECT_EQ(root.FindElement("c"), root.GetChildren()[1]);
  EXPECT_EQ(root.FindElement("A"), nullptr);
  // Nothing is named "d", so an element is made from the third argument, "e". It becomes the third
  // child of root, at index 2, and is marked as temporary.
  XmlElement* made = root.FindElement("d", true, "e", true);
  EXPECT_EQ(made->GetName(true), "e");
  EXPECT_TRUE(made->IsTemporary());
  EXPECT_EQ(root.IndexOfElement(made), 2);
  EXPECT_EQ(XmlAttribute("id  ", "v").GetName(true), "id");
}

TEST(XmlModel, StoredAndDecodedTexts) {
  struct Case {
    const char* given;
    const char* stored;
    const char* decoded;
  };
  // Bare "<" and "&" are encoded when stored, while a numeric reference is kept and decodes to its
  // character. A given "&amp;" counts as plain text: its "&" is encoded once more, so decoding
  // returns exactly what was given.
  const Case cases[] = {
      {"x < y & z", "x &lt; y &amp; z", "x < y & z"},
      {"&#60;", "&#60;", "<"},
      {"a &amp; b", "a &amp;amp; b", "a &amp; b"},
  };
  for (const auto& c : cases) {
    XmlElement e;
    e.AddContent(c.given, 0);
    EXPECT_EQ(e.GetContents()[0]->GetValue(true), c.stored) << c.given;
    EXPECT_EQ(e.GetContents()[0]->GetValue(false), c.decoded) << c.given;
  }
}

TEST(XmlModel, EntityCodec) {
  // Covers decimal and hexadecimal numbers. Zero gives no character; a surrogate or a number too
  // large gives U+FFFD. Unknown names, a lone "&" and a reference without digits stay as they are.
  const std::pair<const char*, const char*> decode[] = {
      {"&#x41;&#66;", "AB"},
      {"&#233;", "\xC3\xA9"},
      {"&#65601;", "\xF0\x90\x81\x81"},  // U+10041 in full, not modulo 65536
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#0;x", "x"},
      {"&#xD800;", "\xEF\xBF\xBD"},
      {"&#99999999999999;z", "\xEF\xBF\xBDz"},
      {"&nbsp;", "&nbsp;"},
      {"a&b", "a&b"},
      {"&#;", "&#;"},
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
  };
  for (const auto& [in, out] : decode) EXPECT_EQ(DecodeXmlEntities(in), out) << in;
  EXPECT_EQ(EncodeXmlEntities("a'b\"c"), "a&apos;b&quot;c");
  // The two quotes grow to 6 bytes each, which with 3 letters makes 15.
  EXPECT_EQ(EncodeXmlEntities("a'b\"c").size(), 15u);
  // The complete reference is left alone, while the "&" that starts none is encoded.
  EXPECT_EQ(EncodeXmlEntities("&#38;&x"), "&#38;&amp;x");
}

TEST(XmlModel, MemoryUsageCountsSlotsAndTexts) {
  XmlDocument doc("<r><a k=\"v\">t</a></r>", XmlDocument::kText);
  const std::uint64_t header = 32 + 4 * 5 + doc.GetHeader()->GetDeclaration().size();
  // Comes to 144 + 4 * 64 = 400 bytes for an element before its texts.
  const std::uint64_t element = 144 + 4 * (20 + 20 + 10 + 4 + 10);
  // The element r adds 1 byte for its name. The element a adds 1 for its name, 32 + 2 for the
  // attribute with its name and value, and 24 + 1 for the content. Together the two make 401 + 460
  // = 861 bytes on top of the header.
  EXPECT_EQ(doc.MemoryUsage(), header + (element + 1) + (element + 1 + 32 + 2 + 24 + 1));
}

TEST(XmlLoad, MissingAndEmptyFiles) {
  TempDir dir;
  XmlDocument missing((dir / "new.xml").string(), XmlDocument::kFile);
  // A file that does not exist is no error: the document starts with an empty root element, and
  // Save creates the file.
  EXPECT_EQ(missing.GetError(), 0);
  ASSERT_NE(missing.GetRootElement(), nullptr);
  EXPECT_EQ(missing.GetRootElement()->GetName(true), "root");
  EXPECT_EQ(missing.Save(), 1);
  EXPECT_EQ(readText(dir / "new.xml"), kDecl + "\r\n<root/>\r\n");

  writeText(dir / "empty.xml", "");
  XmlDocument empty(wide(dir / "empty.xml"));
  EXPECT_EQ(empty.GetError(), XmlDocument::kNoMarkup);
  EXPECT_EQ(empty.GetRootElement()->GetName(true), "root");
  // The declaration held in memory begins with a UTF-8 byte-order mark, but the file written below
  // starts without it.
  EXPECT_EQ(empty.GetHeader()->GetDeclaration(), "\xEF\xBB\xBF" + kDecl);
  EXPECT_TRUE(empty.GetFileName().empty());
  // After the failed load the document has no file name, so a plain Save has no target and the
  // file is not overwritten. A save with a path still works.
  EXPECT_EQ(empty.Save(), 0);
  EXPECT_EQ(empty.Save(wide(dir / "out.xml"), true, XmlDocument::kUtf8File), 1);
  EXPECT_TRUE(readText(dir / "out.xml").starts_with(kDecl + "\r\n"));
}

TEST(XmlLoad, WindowsPathsFindTheFile) {
  TempDir dir;
  writeText(dir / "Picker.XML", "<?xml version=\"1.0\"?><p/>");
  // The path has a drive letter, backslashes and another case than the file on disk.
  std::wstring windows = L"C:" + wide(dir / "picker.xml");
  for (auto& c : windows) c = c == L'/' ? L'\\' : c;
  XmlDocument doc(windows);
  EXPECT_EQ(doc.GetError(), 0);
  EXPECT_EQ(doc.GetRootElement()->GetName(true), "p");
  EXPECT_EQ(doc.Save(), 1);
  // Save must write to the file that was found, under its real name, and not create a second one
  // in the spelling of the caller.
  EXPECT_EQ(readText(dir / "Picker.XML"), kDecl + "\r\n<p/>\r\n");
}

TEST(XmlLoad, OutcomesOfUnusualMarkup) {
  struct Case {
    const char* text;
    int error;
    const char* root;  // nullptr: no root
  };
  // kNoMarkup does not mean that the tree is empty: markup without a declaration loads with its
  // own root and still gets this code. Where no element is found, a default "root" stands in, and
  // an unclosed element leaves no root. Of two elements at the top, "y" wins when both have
  // content, but "x" when both are empty tags.
  const Case cases[] = {
      {"<a><b>1</b></a>", XmlDocument::kNoMarkup, "a"},
      {"<?xml version=\"1.0\"?>no markup", XmlDocument::kNoMarkup, "root"},
      {"<?xml version=\"1.0\"?><x>1</x><y>2</y>", 0, "y"},
      {"<?xml version=\"1.0\"?><x/><y/>", 0, "x"},
      {"<?xml version=\"1.0\"?><a><b></a>", XmlDocument::kUnclosedElement, nullptr},
      // Markup without an element is no document, so a loaded document always has a root.
      {"<?xml version=\"1.0\"?>\r\n99\n<root a=\"", XmlDocument::kNoMarkup, "root"},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", XmlDocument::kNoMarkup, "root"},
      // A document type declaration and processing instructions are skipped.
      {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"v\">]><a>1</a>", 0, "a"},
      {"<?xml version=\"1.0\"?><a><?pi data?></a>", 0, "a"},
      // A "?>" in the tree of a document without declaration ends no declaration; comments may
      // stand before a declaration.
      {"<r><![CDATA[?>]]></r>", XmlDocument::kNoMarkup, "r"},
      {"<r a=\"?>\"/>", XmlDocument::kNoMarkup, "r"},
      {"<!-- ?> --><?xml version=\"1.0\"?><r/>", 0, "r"},
  };
  for (const auto& c : cases) {
    XmlDocument doc(c.text, XmlDocument::kText);
    EXPECT_EQ(doc.GetError(), c.error) << c.text;
    if (c.root) {
      ASSERT_NE(doc.GetRootElement(), nullptr) << c.text;
      EXPECT_EQ(doc.GetRootElement()->GetName(true), c.root) << c.text;
    } else {
      EXPECT_EQ(doc.GetRootElement(), nullptr) << c.text;
    }
  }
}

TEST(XmlLoad, TolerantReadingOfElements) {
  // Mixes blanks around text, a line break inside a tag, both kinds of quotes, a ">" inside a
  // value, and comments before, inside and after the root.
  XmlDocument doc(
      "<?xml version=\"1.0\"?><?pi data?>\r\n<!--c0--><r>\r\n  \t x \r\n"
      "<e\r\n q='say \"hi\"' d=\"a>b\"/>\r\n<!--c1--><![CDATA[<raw>]]>y</r><!--c2-->",
      XmlDocument::kText);
  ASSERT_EQ(doc.GetError(), 0);
  const auto* header = doc.GetHeader();
  ASSERT_EQ(header->GetCommentCount(), 2u);  // the processing instruction is not a comment
  EXPECT_EQ(header->GetComments()[0]->GetText(), "c0");
  EXPECT_EQ(header->GetComments()[0]->GetPosition(), 0u);
  // In the header, position 0 stands before the root element and 1 after it.
  EXPECT_EQ(header->GetComments()[1]->GetPosition(), 1u);
  const XmlElement* r = doc.GetRootElement();
  ASSERT_EQ(r->GetContentCount(), 2u);
  // The blanks and line breaks around the text are cut off.
  EXPECT_EQ(r->GetContents()[0]->GetValue(true), "x");
  EXPECT_EQ(r->GetContents()[0]->GetPosition(), 0u);
  // The position is the number of child elements before the text. The comment and the CDATA
  // section between e and "y" do not count.
  EXPECT_EQ(r->GetContents()[1]->GetPosition(), 1u);
  const XmlElement* e = r->GetChildren()[0];
  EXPECT_EQ(e->GetName(true), "e");  // a line break ends the name
  ASSERT_EQ(e->GetAttributeCount(), 2u);
  EXPECT_EQ(e->GetAttributes()[0]->GetValue(false), "say \"hi\"");
  // The ">" inside the quotes does not end the tag, and it is stored without being encoded.
  EXPECT_EQ(e->GetAttributes()[1]->GetValue(true), "a>b");
  EXPECT_EQ(r->GetComments()[0]->GetPosition(), 1u);
  EXPECT_EQ(r->GetCData()[0]->GetText(), "<raw>");
}

TEST(XmlSave, WrittenLayout) {
  XmlDocument doc("<?xml version=\"1.0\"?><a>x<b/>y</a>", XmlDocument::kText);
  // The texts go back to their places around b by position, one line each, with a tab for each
  // level.
  EXPECT_EQ(memorySave(doc), "<?xml version=\"1.0\"?>\r\n<a>\r\n\tx\r\n\t<b/>\r\n\ty\r\n</a>\r\n");

  XmlDocument fresh;
  fresh.GetRootElement()->AddElement("a")->AddContent("1", 0);
  EXPECT_EQ(memorySave(fresh), kDecl + "\r\n<root>\r\n\t<a>\r\n\t\t1\r\n\t</a>\r\n</root>\r\n");

  XmlDocument mixed("<?xml version=\"1.0\"?><m>t<![CDATA[d]]><!--c--></m>", XmlDocument::kText);
  // All three parts have position 0. At one position comments are written first, then CDATA
  // sections, then text, so the order of the input is not kept.
  EXPECT_EQ(memorySave(mixed), "<?xml version=\"1.0\"?>\r\n<m>\r\n\t<!--c-->\r\n\t<![CDATA[d]]>\r\n\tt\r\n</m>\r\n");

  XmlElement compact(nullptr, "v");
  // With this format the text stays on the line of its tags, and level 1 is indented by two blanks
  // instead of a tab.
  compact.SetFormat(true, 2, true);
  compact.AddContent("z", 0);
  std::string out;
  compact.WriteTree(out, 1, true, true);
  EXPECT_EQ(out, "  <v>z</v>\r\n");
}

// Writing what was read and reading it again gives the same text, also for odd markup.
TEST(XmlSave, RewriteIsStable) {
  const char* inputs[] = {
      "<?xml version=\"1.0\"?><a&amp;b x='&apos;1\"'>t &amp; &#233;<![CDATA[<x>]]></a&amp;b>",
      "<?xml version=\"1.0\"?><!--a--><r><!--b--><c/>x<d>y</d><!--e--></r><!--f-->",
      "<r>\r\n  <s t=\"1\"\tu=\"2\" />\r\n</r>",
      // A name read with a '<' in it is written so, its end tag too.
      "<?xml version=\"1.0\"?><a[<b><c/>x</a>",
      // Without a declaration, a "?>" in a CDATA section stays in it.
      "<r><![CDATA[?><<?]]></r>",
  };
  for (const char* input : inputs) {
    XmlDocument first(input, XmlDocument::kText);
    // The first save may differ from the input, because it adds line breaks, indents and perhaps a
    // declaration. From then on nothing may change.
    const auto once = memorySave(first);
    XmlDocument second(once, XmlDocument::kText);
    EXPECT_EQ(second.GetError(), XmlDocument::kLoaded) << input;  // a written document has its declaration
    EXPECT_EQ(memorySave(second), once) << input;
  }
}

TEST(XmlSave, EncodingsOfFiles) {
  TempDir dir;
  // The literals are split before "e", which would otherwise be read as one more digit of the
  // hexadecimal escape.
  const std::string body = "<r a=\"\xC3\xA9\">Stra\xC3\x9F" "e</r>";
  // UTF-16LE with byte-order mark.
  writeText(dir / "u16.xml", "\xFF\xFE" + nw::toUtf16LeBytes(nw::fromUtf8Strict(
                                             "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body).value()));
  XmlDocument doc((dir / "u16.xml").string(), XmlDocument::kFile);
  ASSERT_EQ(doc.GetError(), 0);
  // The file began with the UTF-16 mark, but in memory the text is UTF-8 and its declaration
  // carries the UTF-8 mark. The encoding name is kept as it was read.
  EXPECT_TRUE(doc.GetHeader()->GetDeclaration().starts_with("\xEF\xBB\xBF<?xml"));
  EXPECT_EQ(doc.GetRootElement()->GetContents()[0]->GetValue(true), "Stra\xC3\x9F" "e");
  EXPECT_TRUE(memorySave(doc).starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));

  ASSERT_EQ(doc.Save(wide(dir / "u8.xml"), true, XmlDocument::kUtf8File), 1);
  const auto u8 = readText(dir / "u8.xml");
  // Saving to a file replaces the declaration by the standard one, so it names the encoding really
  // written.
  EXPECT_EQ(u8, kDecl + "\r\n<r a=\"\xC3\xA9\">\r\n\tStra\xC3\x9F" "e\r\n</r>\r\n");

  // Without a path, Save goes to the file the document was loaded from; writing u8.xml before did
  // not change that.
  ASSERT_EQ(doc.Save(true, XmlDocument::kUtf16File), 1);
  const auto u16 = readText(dir / "u16.xml");
  ASSERT_TRUE(u16.starts_with("\xFF\xFE"));
  // Leaves out the two bytes of the mark, then expects the same body as in the UTF-8 file behind a
  // declaration that names UTF-16.
  EXPECT_EQ(u16.substr(2), nw::toUtf16LeBytes(nw::fromUtf8Strict(
                               XmlHeader::StandardDeclaration("UTF-16") + u8.substr(kDecl.size())).value()));

  // Declared Windows-1252: read as such, written as UTF-8 declared UTF-8.
  writeText(dir / "cp.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>caf\xE9</r>");
  XmlDocument cp((dir / "cp.xml").string(), XmlDocument::kFile);
  // The single byte E9 becomes the two bytes C3 A9 in UTF-8.
  EXPECT_EQ(cp.GetRootElement()->GetContents()[0]->GetValue(true), "caf\xC3\xA9");
  ASSERT_EQ(cp.Save(), 1);
  EXPECT_EQ(readText(dir / "cp.xml"), kDecl + "\r\n<r>\r\n\tcaf\xC3\xA9\r\n</r>\r\n");

  // Without a declaration, a text that reads like one names no encoding: UTF-8 stays UTF-8.
  writeText(dir / "text.xml", "<r>encoding=\"latin1\" ?> caf\xC3\xA9</r>");
  XmlDocument text((dir / "text.xml").string(), XmlDocument::kFile);
  EXPECT_EQ(text.GetRootElement()->GetContents()[0]->GetValue(true), "encoding=\"latin1\" ?> caf\xC3\xA9");
}

TEST(XmlSave, RoundTripKeepsTheDocument) {
  TempDir dir;
  XmlDocument doc((dir / "t.xml").string(), XmlDocument::kFile);
  XmlElement* root = doc.GetRootElement();
  XmlElement* item = root->AddElement("item");
  // The value is given as plain text, and the document has to encode the "&", "<" and quotes
  // itself.
  item->AddAttribute(std::make_unique<XmlAttribute>("name", "R&D <\"quoted\"> caf\xC3\xA9"));
  item->AddContent("a < b & \xE2\x82\xAC", 0);
  item->AppendComment(std::make_unique<XmlComment>(nullptr, " note ", 0), 0);
  item->AppendCData(std::make_unique<XmlCData>(nullptr, "if (a<b) {}", 0), 0);
  item->AddElement("sub")->AddContent("&#233;", 0);
  ASSERT_EQ(doc.Save(), 1);
  const auto first = readText(dir / "t.xml");

  pugi::xml_document check;
  // A separate parser reads the file, so a mistake that the reader and writer share would still
  // show.
  ASSERT_TRUE(check.load_string(first.c_str())) << first;
  const auto node = check.child("root").child("item");
  EXPECT_STREQ(node.attribute("name").value(), "R&D <\"quoted\"> caf\xC3\xA9");
  // Searches inside the text because the layout puts line breaks and tabs around it.
  EXPECT_NE(std::string(node.child("sub").child_value()).find("\xC3\xA9"), std::string::npos);

  XmlDocument back((dir / "t.xml").string(), XmlDocument::kFile);
  ASSERT_EQ(back.GetError(), 0);
  const XmlElement* again = back.GetRootElement()->FindElement("item");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetAttributes()[0]->GetValue(false), "R&D <\"quoted\"> caf\xC3\xA9");
  // The layout added on saving must be trimmed again on reading, or the text would not match.
  EXPECT_EQ(again->GetContents()[0]->GetValue(false), "a < b & \xE2\x82\xAC");
  EXPECT_EQ(again->GetComments()[0]->GetText(), " note ");
  EXPECT_EQ(again->GetCData()[0]->GetText(), "if (a<b) {}");
  ASSERT_EQ(back.Save(), 1);
  // A second save gives the same bytes, so neither blanks nor escapes pile up.
  EXPECT_EQ(readText(dir / "t.xml"), first);
}

TEST(XmlSave, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  writeText(dir / "keep.xml", "<?xml version=\"1.0\"?><old/>");
  XmlDocument doc((dir / "keep.xml").string(), XmlDocument::kFile);
  doc.GetRootElement()->AddElement("new");
  // Makes the first write fail as on a full disk.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  EXPECT_EQ(doc.Save(), 0);
  // The fault setting outlives the document, so it is cleared before anything else is written.
  nw::WriteFaults::reset();
  EXPECT_EQ(readText(dir / "keep.xml"), "<?xml version=\"1.0\"?><old/>");
  std::string memory;
  // kMemory and kNothing are no file formats, so a save to a path with either of them fails.
  EXPECT_EQ(doc.Save(wide(dir / "m.xml"), true, XmlDocument::kMemory), 0);
  EXPECT_EQ(doc.Save(wide(dir / "n.xml"), true, XmlDocument::kNothing), 0);
}

}  // namespace

// Nesting as deep as the reader goes loads whole; deeper is refused as a document not closed,
// promptly and without running out of stack (each level searches everything inside it).
TEST(XmlReader, NestingBeyondTheLimitIsRefusedAsNotClosed) {
  // Builds a document with the given number of elements inside one another and a text in the
  // innermost.
  auto nested = [](int levels) {
    std::string text = kDecl;
    for (int i = 0; i < levels; ++i) text += "<a>";
    text += "deepest";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
  };
  {
    XmlDocument doc(nested(XmlDocument::kMaxNesting), XmlDocument::kText);
    EXPECT_EQ(doc.GetError(), XmlDocument::kLoaded);
    const XmlElement* element = doc.GetRootElement();
    // The root is level 1 already, so kMaxNesting - 1 steps lead to the innermost element.
    for (int i = 1; element && i < XmlDocument::kMaxNesting; ++i) element = element->GetChildren()[0];
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->GetContents()[0], nullptr);
    EXPECT_EQ(element->GetContents()[0]->GetValue(false), "deepest");
  }
  // One level too many checks the exact limit, and 400000 shows that the depth of the input does
  // not drive the depth of the calls.
  for (const int levels : {XmlDocument::kMaxNesting + 1, 400000}) {
    SCOPED_TRACE(levels);
    XmlDocument doc(nested(levels), XmlDocument::kText);
    EXPECT_EQ(doc.GetError(), XmlDocument::kUnclosedElement);
  }
}
