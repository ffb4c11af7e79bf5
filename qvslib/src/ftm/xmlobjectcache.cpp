#include "qvslib/src/ftm/xmlobjectcache.h"

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/filepaths.h"

namespace {

CString& configuredFolder() {
  static CString folder;
  return folder;
}

std::string utf8(const CString& text) { return nw::toUtf8(text.str()); }
CString wide(const char* text) { return CString(nw::fromAnsi(text ? text : "")); }

std::filesystem::path pathOf(const CString& path) { return std::filesystem::path(nw::toUtf8(path.str())); }

}  // namespace

void SetObjectCacheFolder(const CString& folder) { configuredFolder() = folder; }

CString ObjectCacheFolder() {
  if (!configuredFolder().IsEmpty()) return configuredFolder();
  return GetClientCacheFolder();
}

struct XmlObjectCache::Position {
  pugi::xml_node root;
  pugi::xml_node writing;
  pugi::xml_node current;
  pugi::xml_node value;
  std::vector<pugi::xml_node> objects;
  std::size_t cursor = 0;
};

XmlObjectCache::XmlObjectCache() : position_(std::make_unique<Position>()) {}
XmlObjectCache::~XmlObjectCache() = default;

void XmlObjectCache::setFilePath(const CString& cacheName) {
  const CString folder = ObjectCacheFolder();
  filePath_ = folder.IsEmpty() ? cacheName + L".xml" : folder + L"/" + cacheName + L".xml";
}

void XmlObjectCache::release() {
  isOpen_ = false;
  isLoaded_ = false;
  document_.reset();
  *position_ = Position();
}

bool XmlObjectCache::Open(const CString& cacheName, const CString& expectedVersion) {
  if (isOpen_) return true;
  expectedVersion_ = expectedVersion;
  setFilePath(cacheName);
  std::error_code error;
  if (!std::filesystem::exists(pathOf(filePath_), error)) {
    Renew(cacheName, expectedVersion);
    return true;
  }
  auto document = std::make_unique<pugi::xml_document>();
  std::string bytes;
  if (!nw::readFile(pathOf(filePath_), bytes)) return false;
  if (!document->load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return false;
  pugi::xml_node root = document->child("ObjectCache");
  pugi::xml_attribute version = root.attribute("version");
  if (!root || !version) return false;
  document_ = std::move(document);
  *position_ = Position();
  position_->root = root;
  storedVersion_ = wide(version.value());
  storedStamp_ = wide(root.attribute("stamp").value());
  isLoaded_ = true;
  isOpen_ = true;
  return true;
}

void XmlObjectCache::Renew(const CString& cacheName, const CString& expectedVersion) {
  release();
  expectedVersion_ = expectedVersion;
  setFilePath(cacheName);
  document_ = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = document_->append_child("ObjectCache");
  root.append_attribute("name") = utf8(cacheName).c_str();
  root.append_attribute("version") = utf8(expectedVersion).c_str();
  position_->root = root;
  storedVersion_ = expectedVersion;
  storedStamp_.Empty();
  isOpen_ = true;
}

void XmlObjectCache::SetStamp(const CString& stamp) {
  if (!isOpen_) return;
  pugi::xml_attribute attribute = position_->root.attribute("stamp");
  if (!attribute) attribute = position_->root.append_attribute("stamp");
  attribute = utf8(stamp).c_str();
  storedStamp_ = stamp;
}

bool XmlObjectCache::IsUpToDate() const { return isOpen_ && isLoaded_ && storedVersion_ == expectedVersion_; }

bool XmlObjectCache::DeleteFile() {
  release();
  if (filePath_.IsEmpty()) return true;
  std::error_code error;
  std::filesystem::remove(pathOf(filePath_), error);
  return !std::filesystem::exists(pathOf(filePath_), error);
}

void XmlObjectCache::Close() { release(); }

bool XmlObjectCache::takeObject(const pugi::xml_node& object) {
  position_->current = object;
  currentName_ = wide(object.attribute("name").value());
  currentExists_ = object.attribute("exists").as_int() != 0;
  position_->value = object.first_child();
  while (position_->value && position_->value.type() != pugi::node_element) position_->value = position_->value.next_sibling();
  return true;
}

bool XmlObjectCache::First() {
  if (!isOpen_) return false;
  position_->cursor = 0;
  position_->objects.clear();
  for (pugi::xpath_node found : document_->select_nodes("//Object")) position_->objects.push_back(found.node());
  if (position_->objects.empty()) return false;
  return takeObject(position_->objects[0]);
}

bool XmlObjectCache::Next() {
  if (!isOpen_) return false;
  if (++position_->cursor >= position_->objects.size()) return false;
  return takeObject(position_->objects[position_->cursor]);
}

bool XmlObjectCache::FindObject(const CString& name) {
  if (!isOpen_) return false;
  const std::string wanted = utf8(name);
  for (pugi::xpath_node found : document_->select_nodes("//Object"))
    if (wanted == found.node().attribute("name").value()) return takeObject(found.node());
  return false;
}

bool XmlObjectCache::AddObject(const CString& name, bool exists) {
  if (!isOpen_) return false;
  pugi::xml_node object = position_->root.append_child("Object");
  object.append_attribute("name") = utf8(name).c_str();
  object.append_attribute("exists") = exists ? -1 : 0;
  position_->writing = object;
  return true;
}

bool XmlObjectCache::AddValue(const CString& valueName, const CString& value) {
  if (!isOpen_ || !position_->writing) return true;
  pugi::xml_node element = position_->writing.append_child(utf8(valueName).c_str());
  element.append_attribute("value") = utf8(value).c_str();
  return true;
}

bool XmlObjectCache::AddValue(const CString& valueName, int value) {
  return AddValue(valueName, CString(std::to_wstring(value)));
}

bool XmlObjectCache::AddValue(const CString& valueName, double value) {
  return AddValue(valueName, CString(nw::fromAnsi(nw::formatDoubleShortest(value))));
}

CString XmlObjectCache::GetValue() const {
  if (!isOpen_ || !position_->value) return CString();
  return wide(position_->value.attribute("value").value());
}

bool XmlObjectCache::NextValue() {
  if (!isOpen_ || !position_->value) return false;
  position_->value = position_->value.next_sibling();
  while (position_->value && position_->value.type() != pugi::node_element) position_->value = position_->value.next_sibling();
  return true;
}

bool XmlObjectCache::Save() {
  if (!isOpen_) return false;
  std::ostringstream text;
  document_->save(text, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  const std::string bytes = "<?xml version='1.0'?>\n" + text.str();
  if (!nw::writeFileIfChanged(pathOf(filePath_), bytes)) return false;
  isLoaded_ = true;
  return true;
}
