// The oracle of the XML targets: whether bytes are a well-formed XML document, as pugixml reads
// them. The plug-in's readers are tolerant of broken markup, so only for well-formed input do
// the targets ask that what was read is written and read back unchanged.
#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace nwfuzz {

inline bool IsWellFormedXml(std::string_view bytes) {
  pugi::xml_document document;
  const unsigned options = pugi::parse_full & ~pugi::parse_eol;
  return document.load_buffer(bytes.data(), bytes.size(), options).status == pugi::status_ok &&
         document.document_element();
}

}  // namespace nwfuzz
