/*
 * Finds or appends an XML element by name; the search ignores case and tries the node itself
 * before its direct children.
 */
#include "autocad/reports/xmlchildnodes.h"

#include <cctype>

namespace {

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // One name has ended here: "Tool" against "Tools" compares a zero with 's' and fails.
  return *a == *b;
}

}  // namespace

pugi::xml_node FindXmlChildNode(pugi::xml_node node, const char* name) {
  if (!node || name == nullptr) return {};
  if (node.type() == pugi::node_element && EqualsNoCase(node.name(), name)) return node;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && EqualsNoCase(child.name(), name)) return child;
  return {};
}

pugi::xml_node CreateXmlChildNode(pugi::xml_node node, const char* name) {
  if (!node || name == nullptr) return {};
  return node.append_child(name);
}
