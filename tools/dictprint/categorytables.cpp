#include "tools/dictprint/categorytables.h"

#include <cstdlib>
#include <fstream>

#include "qvslib/src/base/xmldocument.h"
#include "tools/dictprint/cellformat.h"

namespace nw::dictprint {

namespace {

using dict::DictionaryEntry;

struct SymbolLibrary {
  std::string path;
  std::string baseName;
};

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

class RowReader {
 public:
  RowReader(const ReportContext& context, const DictionaryEntry& entry, std::size_t row)
      : context_(context), entry_(entry), row_(row),
        keyIn_(dict::GetCellValue(entry, row, "Key-in", context.quote())) {}
  std::string cell(const char* column) const {
    return FormatCell(entry_, row_, column, context_.quote(), context_.vocabulary);
  }
  const std::string& keyIn() const { return keyIn_; }
  const std::string& typeNames() const {
    return context_.typeNames[static_cast<std::size_t>(entry_.rows[row_].category)];
  }

 private:
  const ReportContext& context_;
  const DictionaryEntry& entry_;
  std::size_t row_;
  std::string keyIn_;
};

template <typename RowBuilder>
void WriteRowsOf(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry,
                 bool (*inTable)(int category, const Vocabulary&), RowBuilder build) {
  for (std::size_t row = 0; row < entry.rows.size(); ++row) {
    if (!inTable(entry.rows[row].category, context.vocabulary)) continue;
    out.writeDataRow(build(RowReader(context, entry, row)));
  }
}

// Text width and height from a "Text Scale" cell: "W x H", "h = H" or "w = W".
std::string ScalePart(const std::string& part) {
  const auto split = SplitBracket(part);
  std::string text;
  if (!split.main.empty()) text = TrimNumber(Format("%lf", std::atof(split.main.c_str())));
  if (!split.bracket.empty()) text += "[" + split.bracket + "]";
  return text;
}

void TextSize(const std::string& scale, std::string& width, std::string& height) {
  if (const auto x = scale.find('x'); x != std::string::npos) {
    width = ScalePart(scale.substr(0, x));
    height = ScalePart(scale.substr(x + 1));
  } else if (const auto h = scale.find("h = "); h != std::string::npos) {
    height = ScalePart(scale.substr(h + 4));
  } else if (const auto w = scale.find("w = "); w != std::string::npos) {
    width = ScalePart(scale.substr(w + 4));
  }
}

void WriteLibrarySection(PageWriter& out, const SymbolLibrary& library,
                         const PreviewSettings& previews) {
  out.write(Format("<A id=\"%s\"></A>\n", library.baseName.c_str()));
  out.writeCategoryHeading("Symbol Library: " + library.baseName);
  out.writeCategoryHeading(library.path);
  const std::string prefix = previews.imageFolder + library.baseName + "\\";
  // The library's name comes in its page form; its folder is named by the plain text.
  const std::string contents = FolderPart(previews.outputPath) + previews.imageFolder +
                               DecodeXmlEntities(library.baseName) + "\\DIR_CONTENTS.csv";
  std::ifstream in(LocalPath(contents), std::ios::binary);
  if (!in) return;
  out.writeHeadingRow({{"Name", "colLibTableName", 100},
                       {"Description", "colLibtableDesc", 100},
                       {"Cell", "csymbolpic", 100}});
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {
      first = false;
      continue;
    }
    std::string fields[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
      const auto comma = i < 2 ? line.find(',', start) : std::string::npos;
      fields[i] = start <= line.size() ? line.substr(start, comma == std::string::npos ? comma : comma - start) : "";
      start = comma == std::string::npos ? line.size() + 1 : comma + 1;
    }
    while (!fields[2].empty() && (fields[2].back() == '\r' || fields[2].back() == '\n')) fields[2].pop_back();
    for (std::string& field : fields) field = EncodeXmlEntities(field);
    const std::string image = Format("<img src=\"%s%s\" alt=\"%s%s\" class='csymbolpic'/>", prefix.c_str(),
                                     fields[2].c_str(), prefix.c_str(), fields[2].c_str());
    out.writeDataRow({{fields[0], "colLibTableName"}, {fields[1], "colLibTableDesc"}, {image, "csymbolpic"}});
  }
  out.writeTableEnd();
}

}  // namespace

std::string FolderPart(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LocalPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

void WriteSummaryTable(PageWriter& out, ReportContext& context) {
  const bool microstation = !context.vocabulary.autocad;
  out.writeCategoryHeading("Dictionary Summary");
  ColumnList heading{{"Dictionary", "", 200}, {"Version", "", 50}, {"#Symbols", "", 50}, {"#Linear", "", 50}};
  if (microstation) heading.push_back({"#Shapes", "", 50});
  for (const char* title : {"#Annotation", "#Dimensions", "#Solids", "#Hatches", "#Leaders", "#MLeaders"})
    heading.push_back({title, "", 50});
  out.writeHeadingRow(heading);
  for (auto& entry : context.config.entries) {
    dict::CountCategories(entry, context.vocabulary.autocad, context.typeNames);
    ColumnList row{{entry.name, ""}, {entry.version, ""}};
    for (int id = dict::kSymbols; id <= dict::kMLeaders; ++id) {
      if (id == dict::kShapes && !microstation) continue;
      row.push_back({std::to_string(entry.categoryCounts[static_cast<std::size_t>(id)]), ""});
    }
    out.writeDataRow(row);
  }
  out.writeTableEnd();
}

void WriteSymbolsTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry,
                       const PreviewSettings& previews) {
  const Vocabulary& v = context.vocabulary;
  out.writeCategoryHeading("Symbols");
  ColumnList heading;
  if (previews.on) heading.push_back({"Preview", "csymbolpic", 100});
  heading.insert(heading.end(), {{"Feature", "colName", 80},
                                 {v.pick("Block", "Cell"), "colCellName", 70},
                                 {"Library", "colCellLibrary", 70},
                                 {v.pick("Layer", "Level"), "colLevel", 70},
                                 {"Color", "colColor", 70},
                                 {v.pick("Linetype", "Style"), "colLineStyle", 50},
                                 {"Weight", "colWeight", 50},
                                 {"Scale", "colScale", 50}});
  if (!v.autocad) heading.push_back({"Element Types", "colElmTypes", 50});
  heading.push_back({"Extra", "colExtra", 50});
  out.writeHeadingRow(heading);

  std::vector<SymbolLibrary> libraries;
  const char* folder = previews.imageFolder.c_str();
  for (std::size_t row = 0; row < entry.rows.size(); ++row) {
    if (entry.rows[row].category != dict::kSymbols) continue;
    const RowReader r(context, entry, row);
    const std::string libraryPath = SymbolLibraryPhrase(r.keyIn());
    const std::string baseName = libraryPath.empty() ? std::string() : BaseName(libraryPath);
    const std::string cellName = r.cell("Cell Name");
    const bool libraryRow = !libraryPath.empty() && cellName.empty();
    const char* base = baseName.c_str();
    ColumnList cells;
    if (previews.on) {
      std::string image;
      if (libraryRow)
        image = Format(" <a href=\"#%s\" title=\"%s\"> <img src= \"%sLIBRARY_IMAGE.png\" class='csymbolpic'/> </a>",
                       base, base, folder);
      else if (!baseName.empty())
        image = Format("<img src=\"%s%s\\%s.png\" alt='%s%s\\%s.png' class='csymbolpic'/>", folder, base,
                       cellName.c_str(), folder, base, cellName.c_str());
      else
        image = Format("<img src=\"%s%s.png\" alt='%s%s.png' class='csymbolpic'/>", folder, cellName.c_str(),
                       folder, cellName.c_str());
      cells.push_back({image, "csymbolpic"});
    }
    std::string feature;
    if (libraryRow)
      feature = previews.on ? Format("<a href=\"#%s\" title=\"%s\"> %s </a>", base, base, base) : baseName;
    else
      feature = r.cell("Name");
    cells.insert(cells.end(), {{feature, "colName"},
                               {cellName, "colCellName"},
                               {libraryPath, "colCellLibrary"},
                               {r.cell("Level"), "colLevel"},
                               {r.cell("Color"), "colColor"},
                               {r.cell("Line Style"), "colLineStyle"},
                               {r.cell("Weight"), "colWeight"},
                               {ScalePhrase(r.keyIn()), "colScale"}});
    if (!v.autocad) cells.push_back({r.typeNames(), "colElementTypes"});
    cells.push_back({SymbolExtraPhrase(r.keyIn()), "colExtra"});
    out.writeDataRow(cells);
    if (previews.on && libraryRow) libraries.push_back({libraryPath, baseName});
  }
  out.writeTableEnd();
  if (!previews.on) return;
  for (const auto& library : libraries)
    if (!library.baseName.empty()) WriteLibrarySection(out, library, previews);
}

void WriteLinearTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  const Vocabulary& v = context.vocabulary;
  out.writeCategoryHeading("Linear");
  ColumnList heading{{"Feature", "colName", 80},
                     {v.pick("Layer", "Level"), "colLevel", 70},
                     {"Color", "colColor", 70},
                     {v.pick("Linetype", "Style"), v.pick("colLineType", "colStyle"), 50},
                     {"Weight", "colWeight", 50}};
  if (!v.autocad) heading.push_back({"Element Types", "colElementTypes", 0});
  heading.push_back({"Extra", "colExtra", 0});
  out.writeHeadingRow(heading);
  WriteRowsOf(out, context, entry,
              [](int category, const Vocabulary& vocabulary) {
                return category == dict::kLinear || (vocabulary.autocad && category == dict::kShapes);
              },
              [&](const RowReader& r) {
                ColumnList cells{{r.cell("Name"), "colName"},
                                 {r.cell("Level"), "colLevel"},
                                 {r.cell("Color"), "colColor"},
                                 {r.cell("Line Style"), "colLineStyle"},
                                 {r.cell("Weight"), "colWeight"}};
                if (!v.autocad) cells.push_back({r.typeNames(), "colElementTypes"});
                cells.push_back({ClassPhrase(r.keyIn()), "colExtra"});
                return cells;
              });
  out.writeTableEnd();
}

void WriteShapesTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  out.writeCategoryHeading("Shapes");
  out.writeHeadingRow({{"Feature", "colName", 80},
                       {"Level", "colLevel", 70},
                       {"Color", "colColor", 70},
                       {"Fill", "colFill", 50},
                       {"Style", "colLineStyle", 50},
                       {"Weight", "colWeight", 50},
                       {"Element Types", "colElementTypes", 0},
                       {"Extra", "colExtra", 0}});
  WriteRowsOf(out, context, entry,
              [](int category, const Vocabulary&) { return category == dict::kShapes; },
              [](const RowReader& r) {
                return ColumnList{{r.cell("Name"), "colName"},
                                  {r.cell("Level"), "colLevel"},
                                  {r.cell("Color"), "colColor"},
                                  {FillPhrase(r.keyIn()), "colFill"},
                                  {r.cell("Line Style"), "colLineStyle"},
                                  {r.cell("Weight"), "colWeight"},
                                  {r.typeNames(), "colElementTypes"},
                                  {ClassPhrase(r.keyIn()), "colExtra"}};
              });
  out.writeTableEnd();
}

void WriteAnnotationTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  const Vocabulary& v = context.vocabulary;
  out.writeCategoryHeading("Annotation");
  ColumnList heading{{"Feature", "colName", 80},
                     {v.pick("Layer", "Level"), "colLevel", 70},
                     {"Text Style", "colTextStyle", 100},
                     {"Color", "colColor", 70},
                     {v.pick("Linetype", "Style"), "colLineStyle", 20},
                     {"Weight", "colTextWeight", 20},
                     {"Font", "colTextFont", 30},
                     {"Width", "colTextScale", 20},
                     {"Height", "colTextScale", 20}};
  if (!v.autocad) heading.push_back({"Element Types", "colElementTypes", 0});
  heading.push_back({"Extra", "colExtra", 0});
  out.writeHeadingRow(heading);
  WriteRowsOf(out, context, entry,
              [](int category, const Vocabulary&) { return category == dict::kAnnotation; },
              [&](const RowReader& r) {
                std::string width, height;
                TextSize(r.cell("Text Scale"), width, height);
                ColumnList cells{{r.cell("Name"), "colName"},
                                 {r.cell("Level"), "colLevel"},
                                 {r.cell("Text Style"), "colTextStyle"},
                                 {r.cell("Color"), "colColor"},
                                 {r.cell("Line Style"), "colLineStyle"},
                                 {r.cell("Weight"), "colWeight"},
                                 {r.cell("Text Font"), "colTextFont"},
                                 {width, "colScale"},
                                 {height, "colScale"}};
                if (!v.autocad) cells.push_back({r.typeNames(), "colElementTypes"});
                cells.push_back({ClassPhrase(r.keyIn()), "colExtra"});
                return cells;
              });
  out.writeTableEnd();
}

void WriteSolidsTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  const Vocabulary& v = context.vocabulary;
  out.writeCategoryHeading("Solids");
  out.writeHeadingRow({{"Feature", "colName", 80},
                       {v.pick("Layer", "Level"), "colLevel", 70},
                       {"Color", "colColor", 70},
                       {v.pick("Linetype", "Style"), "colLineStyle", 20},
                       {"Weight", "colTextWeight", 20},
                       {"Extra", "colExtra", 0}});
  WriteRowsOf(out, context, entry,
              [](int category, const Vocabulary&) { return category == dict::kSolids; },
              [](const RowReader& r) {
                return ColumnList{{r.cell("Name"), "colName"},
                                  {r.cell("Level"), "colLevel"},
                                  {r.cell("Color"), "colColor"},
                                  {r.cell("Line Style"), "colLineStyle"},
                                  {r.cell("Weight"), "colWeight"},
                                  {ClassPhrase(r.keyIn()), "colExtra"}};
              });
  out.writeTableEnd();
}

}  // namespace nw::dictprint
