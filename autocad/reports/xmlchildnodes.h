// Finding and adding a child element of an XML node by name, as the palette layout files, the
// report windows' saved layouts and the tool palette import read and write them.
#pragma once

#include <pugixml.hpp>

// The node itself when it is named `name` (without case), else its first direct child of that
// name; an empty node when neither.
pugi::xml_node FindXmlChildNode(pugi::xml_node node, const char* name);
// A new element `name` appended to the node (a document or an element); empty for an empty node.
pugi::xml_node CreateXmlChildNode(pugi::xml_node node, const char* name);
