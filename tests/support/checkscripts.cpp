/*
 * Turns each check into one command line and hands back the RunResult of the program it ran. The
 * DXF and XLSX checks go through runPython with a script path from checkScript; the PDF conversion
 * starts LibreCAD through runProgram. Nothing is judged here, so callers have to look at the exit
 * code and output themselves.
 */
#include "tests/support/checkscripts.h"

namespace nwtest {

std::filesystem::path checkScript(const std::string& name) { return sourceDir() / "tests" / "checks" / name; }

RunResult dxfAudit(const std::filesystem::path& file, bool strict) {
  // The option goes before the file, and is left out altogether when not strict.
  if (strict) return runPython(checkScript("dxf_audit.py"), {"--strict", file.string()});
  return runPython(checkScript("dxf_audit.py"), {file.string()});
}

RunResult dxfCompare(const std::filesystem::path& original, const std::filesystem::path& saved) {
  return runPython(checkScript("dxf_compare.py"), {original.string(), saved.string()});
}

RunResult dxfInserted(const std::filesystem::path& source, const std::filesystem::path& saved, const std::string& block,
                      const std::filesystem::path& target) {
  return runPython(checkScript("dxf_inserted.py"), {source.string(), saved.string(), block, target.string()});
}

RunResult dxfEntities(const std::filesystem::path& file) {
  return runPython(checkScript("dxf_entities.py"), {file.string()});
}

RunResult dxfWatermarks(const std::filesystem::path& file) {
  return runPython(checkScript("dxf_watermarks.py"), {file.string()});
}

RunResult dxfNamedObject(const std::filesystem::path& file, const std::string& key) {
  return runPython(checkScript("dxf_named_object.py"), {file.string(), key});
}

RunResult dxfTexts(const std::filesystem::path& file, const std::string& block) {
  // An empty name means no block argument at all, which lets the script fall back to the model
  // space; passing "" would still count as an argument.
  if (block.empty()) return runPython(checkScript("dxf_texts.py"), {file.string()});
  return runPython(checkScript("dxf_texts.py"), {file.string(), block});
}

RunResult xlsxDump(const std::filesystem::path& file, bool styles) {
  if (styles) return runPython(checkScript("xlsx_dump.py"), {"--styles", file.string()});
  return runPython(checkScript("xlsx_dump.py"), {file.string()});
}

RunResult librecadPdf(const std::filesystem::path& file, const std::filesystem::path& pdf) {
  // LibreCAD needs a display, which xvfb-run supplies; -a picks a free server number, so runs side
  // by side do not collide.
  return runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), file.string()});
}

}  // namespace nwtest
