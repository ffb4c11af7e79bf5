// Fuzz target of the plug-in's XML document parser: any bytes load with one of its outcomes,
// never crash, and a loaded document has a root; a well-formed document that loads is written
// out, and the written text loads again and writes the same text. Entity decoding is run over
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "qvslib/src/base/xmldocument.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/wellformedxml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = nwfuzz::InputText(data, size);
  DecodeXmlEntities(input);

  XmlDocument document(input, XmlDocument::kText);
  const int error = document.GetError();
  if (error != XmlDocument::kLoaded && error != XmlDocument::kNoMarkup && error != XmlDocument::kUnclosedElement)
    nwfuzz::Fail("the outcome is a known one");
  if (error == XmlDocument::kLoaded && document.GetRootElement() == nullptr)
    nwfuzz::Fail("a loaded document has a root");
  if (error != XmlDocument::kLoaded || !nwfuzz::IsWellFormedXml(input)) return 0;
  std::string written;
  document.Save(written, true);
  XmlDocument reloaded(written, XmlDocument::kText);
  if (reloaded.GetError() != XmlDocument::kLoaded) nwfuzz::Fail("a written document loads");
  std::string again;
  reloaded.Save(again, true);
  if (again != written) nwfuzz::Fail("writing is stable");
  return 0;
}
