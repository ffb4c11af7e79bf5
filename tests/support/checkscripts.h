// The Python check scripts of tests/checks, run with Debian's /usr/bin/python3.
//
// Each returns the script's RunResult: exit 0 = pass, 1 = differences or audit errors (listed
// one a line in out), 2 = a file could not be read.
//   dxfAudit:   dxf_audit.py [--strict] FILE — ezdxf readfile + audit (strict: fixes fail too)
//   dxfCompare: dxf_compare.py ORIGINAL SAVED — entities by handle, counts per type and layer,
//               table records
//   dxfInserted: dxf_inserted.py SOURCE SAVED BLOCK TARGET — SOURCE inserted as BLOCK into TARGET,
//               saved as SAVED: the block's entities in order keep every value of the source's
//               model space entities (the blocks they name compared the same way), and the
//               records they name merge by name; audit clean
//   dxfEntities: dxf_entities.py FILE — every block's entities one a line, "HANDLE TYPE key=value
//               …" (layer, colour, linetype, text and dimension style, block, hatch pattern),
//               then the layers, "layer NAME color=… linetype=… description=…"; fails (1) with
//               a "missing …" line for each layer, linetype, style, dimension style or block
//               named but not in the tables
//   dxfWatermarks: dxf_watermarks.py FILE — each certification watermark, "watermark block=…
//               insert=X,Y scale=… rotation=… user=… tables=… checksum=…", its history's users newest first
//               ("history user=…") and the texts of the block it shows ("text …"); fails (1)
//               when that block is missing
//   dxfNamedObject: dxf_named_object.py FILE KEY — the plug-in object under KEY of the
//               named-objects dictionary, one line a subclass: "SUBCLASS code=value …"
//   dxfTexts:   dxf_texts.py FILE [BLOCK] — the texts of a block (default: the model space) in
//               drawing order, "TYPE TEXT" a line, TEXT as a JSON string as stored; fails (1)
//               when the block is missing
//   xlsxDump:   xlsx_dump.py [--styles] FILE — the sheets and cells as JSON in out
// and LibreCAD's conversion of a drawing, which refuses drawings it cannot read:
//   librecadPdf: librecad dxf2pdf -o PDF FILE under xvfb-run; the PDF is named after FILE (keep
//               both in one folder); exit 0 with the PDF written is a drawing LibreCAD reads
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/testenv.h"

namespace nwtest {

std::filesystem::path checkScript(const std::string& name);  // tests/checks/<name> of the source tree

RunResult dxfAudit(const std::filesystem::path& file, bool strict = true);
RunResult dxfCompare(const std::filesystem::path& original, const std::filesystem::path& saved);
RunResult dxfInserted(const std::filesystem::path& source, const std::filesystem::path& saved, const std::string& block,
                      const std::filesystem::path& target);
RunResult dxfEntities(const std::filesystem::path& file);
RunResult dxfWatermarks(const std::filesystem::path& file);
RunResult dxfNamedObject(const std::filesystem::path& file, const std::string& key);
RunResult dxfTexts(const std::filesystem::path& file, const std::string& block = {});
RunResult xlsxDump(const std::filesystem::path& file, bool styles = false);
RunResult librecadPdf(const std::filesystem::path& file, const std::filesystem::path& pdf);

}  // namespace nwtest
