// The commands mapping file as the command-mapping editor reads and writes it.
//
// CCMTextFile reads and writes text files line by line in the form it found them in: UTF-16 or
// UTF-8 (with or without a byte-order mark) or 8-bit text (each byte one character,
// U+0000–U+00FF), with its own line end (CR LF or LF); a new file is 8-bit text with the
// end-of-line text. A line ends with LF or CR LF on reading. A file is put in place whole or not at all: a write that fails (a
// character 8-bit text cannot hold, a full disk, a file marked read-only) leaves what was there. The editor's seven sections are ordered maps holding one entry per key as the
// host compares keys (without case). A save writes the file as it was read with only the edited
// entries changed: other lines, sections and the order stay; a file that is a link stays one.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/mfc/afx.h"

namespace nw::switchyard {

using MappingMap = std::map<CString, CString>;

// How a text file is written: its encoding and its line end (null: none found, the
// end-of-line text is written).
struct TextForm {
  enum Encoding { Bytes, Utf8, Utf8Bom, Utf16Le } encoding = Bytes;
  const wchar_t* lineEnd = nullptr;
};

class CCMTextFile {
 public:
  CCMTextFile(const CString& type, const CString& eol) : m_strType(type), m_strEol(eol) {}
  virtual ~CCMTextFile() = default;

  BOOL ReadLines(CString path, std::vector<CString>& lines);
  BOOL ReadAll(CString path, CString& text);
  BOOL WriteLines(CString path, const std::vector<CString>& lines);
  // Asks for a path with a file dialog (a save dialog with `save`); FALSE when cancelled.
  virtual BOOL PromptForPath(BOOL save, CString& path);

  void ClearError() { m_strError.Empty(); }
  const CString& GetType() const { return m_strType; }
  const CString& GetError() const { return m_strError; }
  void SetError(const CString& error) { m_strError = error; }
  // The form of the file read last (ReadLines, ReadAll), which WriteLines writes in.
  const TextForm& GetForm() const { return m_form; }
  void SetForm(const TextForm& form) { m_form = form; }

 private:
  BOOL readRaw(const CString& path, UINT share, std::string& bytes);

  CString m_strError;
  CString m_strType;
  CString m_strEol;
  TextForm m_form;
};

// The seven sections in the order they are written.
enum class Section { Aliases, MappingCommands, Colors, LineStyles, Cells, Weights, Levels };
inline constexpr std::array<const wchar_t*, 7> kSectionNames = {
    L"Aliases", L"MappingCommands", L"Colors", L"LineStyles", L"Cells", L"Weights", L"Levels"};

// One line of the file split as the editor reads it, as the plug-in reads it too: trimmed, a
// line beginning with ";" is a comment, one beginning with "[" and holding "]" a header (the
// name between them, trimmed), one with "=" after its first character an entry.
struct MappingLine {
  enum Kind { Other, Header, Entry } kind = Other;
  CString name;   // header: the section name (may be empty)
  CString key;    // entry
  CString value;  // entry
};
MappingLine ClassifyMappingLine(const CString& line);

// The section's index for a name compared without case, or -1.
int FindSection(const CString& name);

using MappingSections = std::array<MappingMap, 7>;

// The entry whose key equals `key` ignoring case, or the map's end.
MappingMap::iterator FindEntry(MappingMap& map, const CString& key);
MappingMap::const_iterator FindEntry(const MappingMap& map, const CString& key);
// Stores the entry in place of any key equal ignoring case; false when nothing changed.
bool SetEntry(MappingMap& map, const CString& key, const CString& value);

// The lines read (`readLines`, which gave `readSections`) with the maps' changes: an entry whose
// key or value changed is written "key = value" at its first line, its other lines and the
// lines of removed keys are left out, new keys follow the last entry of their section (a section
// the lines lack is appended); every other line stays as read.
std::vector<CString> MergeMappingLines(const std::vector<CString>& readLines, const MappingSections& readSections,
                                       const MappingSections& sections);
// Fills the maps from the lines (all maps are emptied first; later entries win).
void ParseMappingLines(const std::vector<CString>& lines, MappingSections& sections);

// The file as last read or written: its lines, the maps they gave and its form.
struct MappingFileState {
  std::vector<CString> lines;
  MappingSections sections;
  TextForm form;
};

// Reads the file into the maps and `read`; FALSE (maps untouched) when it cannot be read, TRUE
// but maps untouched when it has no line. Without lines `read` is empty.
BOOL LoadMappingFile(CCMTextFile& file, const CString& path, MappingSections& sections, MappingFileState& read);
// The first key, new or edited since `readSections`, whose line would not read back as that key
// (it holds "=", or begins with ";" or "["); empty when there is none.
CString UnwritableKey(const MappingSections& sections, const MappingSections& readSections);
// Writes `read` merged with the maps' changes, in place whole or not at all; refuses (FALSE, the
// error naming it, nothing written) a key UnwritableKey finds, and a file that is there but is
// not the one `read` holds (it cannot be read, or another program wrote it since), whose mappings
// the write would drop. On success `read` becomes what was written.
BOOL SaveMappingFile(CCMTextFile& file, const CString& path, const MappingSections& sections, MappingFileState& read);

}  // namespace nw::switchyard
