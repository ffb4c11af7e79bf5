#include "tools/dictprint/dictprintrun.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/win/filewrite.h"
#include "qvslib/src/base/xmldocument.h"
#include "tools/dictprint/categorytables.h"
#include "tools/dictprint/detailtables.h"
#include "tools/dictprint/stylesheet.h"

namespace nw::dictprint {

namespace {

// A file's content gathered in memory and then put in place whole, so a write that fails (a
// full disk, a file-size limit) leaves the file that was there, and never a cut one.
class WholeFile {
 public:
  WholeFile() : stream_(open_memstream(&data_, &size_)) {}
  ~WholeFile() {
    if (stream_) std::fclose(stream_);
    std::free(data_);
  }
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  std::FILE* stream() const { return stream_; }
  // What was written; empty when it could not be gathered.
  std::string_view text() {
    if (!stream_ || std::fflush(stream_) != 0) return {};
    return std::string_view(data_, size_);
  }
  // Puts what was written in place of the file at `path`; the failure says why.
  nw::FileStatus commit(const std::string& path) {
    if (!stream_ || std::fflush(stream_) != 0) return nw::FileStatus::failure(errno, path, "cannot gather");
    return nw::writeFileAtomic(path, std::string_view(data_, size_));
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

// The 24-character local date ("Sat Dec 19 08:00:00 2026") followed by a line break.
std::string DateLine(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  return text;
}

// How the page names the file an output would write over: "the configuration <path>" or "the
// dictionary <path>" when the output is that file on disk (under any spelling); empty otherwise.
std::string FileWrittenOver(const std::string& output, const std::string& configPath,
                            const std::vector<dict::DictionaryEntry>& entries) {
  std::error_code error;
  if (std::filesystem::equivalent(output, configPath, error)) return "the configuration " + configPath;
  for (const auto& entry : entries)
    if (std::filesystem::equivalent(output, entry.filePath, error)) return "the dictionary " + entry.filePath;
  return {};
}

void WriteEntryTables(PageWriter& out, const ReportContext& context, const dict::DictionaryEntry& entry,
                      const PreviewSettings& previews) {
  const auto& counts = entry.categoryCounts;
  if (counts[dict::kSymbols] > 0) WriteSymbolsTable(out, context, entry, previews);
  if (counts[dict::kLinear] > 0) WriteLinearTable(out, context, entry);
  if (!context.vocabulary.autocad && counts[dict::kShapes] > 0) WriteShapesTable(out, context, entry);
  if (counts[dict::kAnnotation] > 0) WriteAnnotationTable(out, context, entry);
  if (counts[dict::kDimensions] > 0) WriteDimensionsTable(out, context, entry);
  if (counts[dict::kSolids] > 0) WriteSolidsTable(out, context, entry);
  if (counts[dict::kHatches] > 0) WriteHatchesTable(out, context, entry);
  if (counts[dict::kLeaders] > 0) WriteLeadersTable(out, context, entry);
  if (counts[dict::kMLeaders] > 0) WriteMLeadersTable(out, context, entry);
}

}  // namespace

int RunDictprint(const std::vector<std::string>& args, std::FILE* messages, std::time_t now) {
  if (args.size() < 2) return 0;
  const std::string& configPath = args[0];
  dict::ReportConfig config;
  ReportContext context{config, Vocabulary{std::atoi(args[1].c_str()) == 1}, {}};

  if (!dict::ReadReportConfig(configPath, config)) {
    std::fprintf(messages, "Could not open %s. Exit ...\n", configPath.c_str());
    return -1;
  }
  if (config.outputPath.empty()) {
    std::fprintf(messages, "Html output file not defined in %s \n(should contain out=[file path])\nExiting\n",
                 configPath.c_str());
    return -1;
  }

  dict::KnownColumns known{};
  // Every text of the dictionaries and their lines reaches the page as text, never as markup.
  const dict::ReaderOptions options{config.separator, config.quote, config.headerMarker, true, &known, false, true};
  for (auto& entry : config.entries) {
    if (!dict::ReadDictionaryFile(entry, options)) {
      std::fprintf(messages, "Error reading %s. Exit ...\n", entry.filePath.c_str());
      return -2;
    }
    for (std::string* text : {&entry.name, &entry.description, &entry.version}) *text = EncodeXmlEntities(*text);
  }

  // Checked before anything is written: the page would take the place of what it reports on.
  if (const std::string over = FileWrittenOver(LocalPath(config.outputPath), configPath, config.entries); !over.empty()) {
    std::fprintf(messages, "Could not create %s: it is %s. Exit ...\n", config.outputPath.c_str(), over.c_str());
    return -1;
  }
  // A page marked read-only is kept, a missing folder or a folder in the page's place named, before
  // the style sheet beside it is written.
  if (const std::string why = nw::whyNotWritable(LocalPath(config.outputPath)); !why.empty()) {
    std::fprintf(messages, "Could not create %s: %s. Exit ...\n", config.outputPath.c_str(), why.c_str());
    return -1;
  }

  WholeFile report;
  if (!report.stream()) {
    std::fprintf(messages, "Could not create %s. Exit ...\n", config.outputPath.c_str());
    return -1;
  }

  PreviewSettings previews{false, config.imageFolder, config.outputPath};
  previews.on = config.imageFolder.find("noimages") == std::string::npos && known[dict::kColCellName] &&
                known[dict::kColKeyIn];
  if (previews.on) {
    if (previews.imageFolder.empty()) previews.imageFolder = "Images\\";
    if (previews.imageFolder.back() != '\\') previews.imageFolder += '\\';
  }

  PageWriter out(report.stream());
  // The cells come as the plug-in writes its texts, UTF-8; said, or a browser reads them as
  // windows-1252 and garbles every letter beyond ASCII.
  out.write("<HTML><HEAD><META charset=\"utf-8\"><TITLE>Normwright File</TITLE>\n");
  if (!config.styleSheet.empty()) {
    out.write(Format("<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\" />", config.styleSheet.c_str()));
  } else if (WholeFile css; css.stream()) {
    PageWriter sheet(css.stream());
    WriteStyleSheet(sheet, known, previews.on);
    const std::string cssPath = LocalPath(FolderPart(config.outputPath) + "style.css");
    std::string existing;
    if (nw::readFile(cssPath, existing) && existing != css.text()) {
      // A style.css of other rules beside the page (the folder's own, another report's) is kept
      // as it is: the page carries the style sheet, itself a <style> block, in its head.
      const std::string_view rules = css.text();
      std::fwrite(rules.data(), 1, rules.size(), report.stream());
    } else if (css.commit(cssPath)) {
      // The link names the file as written, so it also resolves on case-sensitive file systems.
      out.write("<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\" />");
    }
  }
  out.write("</HEAD>\n");
  out.write("<BODY>\n");
  out.writeTitleBlock("Normwright Dictionary Report", DateLine(now) + "<br>Produced By Normwright", std::nullopt);
  WriteSummaryTable(out, context);
  for (const auto& entry : config.entries) {
    out.write("<BR>\n");
    out.writeTitleBlock(entry.name, entry.description, entry.version);
    WriteEntryTables(out, context, entry, previews);
  }
  out.write("</BODY>\n");
  out.write("</HTML>\n");
  if (const nw::FileStatus written = report.commit(LocalPath(config.outputPath)); !written) {
    std::fprintf(messages, "Could not create %s: %s. Exit ...\n", config.outputPath.c_str(),
                 std::strerror(written.error));
    return -1;
  }
  return 0;
}

}  // namespace nw::dictprint
