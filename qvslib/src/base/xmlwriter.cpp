// Saving an XmlDocument: the declaration and header comments, the element tree, and the three
// targets (UTF-8 file, memory, UTF-16LE file). The file's declared encoding is always the
// encoding its bytes are written in.
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/xmldocument.h"

std::uint64_t XmlDocument::MemoryUsage() const {
  return (root_ ? root_->MemoryUsage() : 0) + (header_ ? header_->MemoryUsage() : 0);
}

std::string XmlDocument::written(bool raw, int mode) const {
  std::string out;
  const bool withHeader = header_ && (mode == kUtf8File || mode == kMemory || mode == kUtf16File);
  auto headerComments = [&](std::uint32_t pass) {
    for (const auto& c : header_->GetComments()) {
      if (c->GetPosition() == pass) out += "<!--" + c->GetText() + "-->\r\n";
    }
  };
  if (withHeader) {
    out += header_->GetDeclaration() + "\r\n";
    headerComments(0);
  }
  if (root_) root_->WriteTree(out, 0, true, raw);
  if (withHeader) headerComments(1);
  return out;
}

int XmlDocument::Save(bool raw, int mode) {
  if (fileName_.empty()) return 0;
  return Save(fileName_, raw, mode);
}

int XmlDocument::Save(const std::wstring& target, bool raw, int mode) {
  if (target.empty() || mode == kMemory || mode == kNothing) return 0;
  if (!header_) header_ = std::make_unique<XmlHeader>();
  std::string bytes;
  if (mode == kUtf16File) {
    header_->SetEncoding("UTF-16");
    bytes = "\xFF\xFE" + nw::toUtf16LeBytes(nw::fromAnsi(written(raw, mode)));
  } else {
    if (mode == kUtf8File) header_->SetEncoding("UTF-8");
    bytes = written(raw, mode);
  }
  const auto path = nw::resolveForCreate(std::wstring_view(target));
  return path && nw::writeFileIfChanged(path.path, bytes) ? 1 : 0;
}

int XmlDocument::Save(std::string& memory, bool raw) {
  memory = written(raw, kMemory);
  return 1;
}
