#include "autocad/reports/htmltemplate.h"

namespace {

// The system's minified jQuery, embedded at build time.
constexpr const char* kJquery =
#include "autocad/reports/jquerymin.inc"
    ;

// Rows after a "RowToClick" row start hidden; a click on such a row toggles the rows up to the
// next one and flips its "+"/"-" sign. Tabs need no script: the checked radio's content is on top.
constexpr const char* kPageScript =
    "$(document).ready(function () {\r\n"
    "  $('tr.RowToClick').each(function () { $(this).nextUntil('tr.RowToClick').hide(); });\r\n"
    "  $('tr.RowToClick').click(function () {\r\n"
    "    $(this).nextUntil('tr.RowToClick').toggle(50);\r\n"
    "    var sign = $(this).find('label.expandSign').first();\r\n"
    "    sign.text(sign.text() == '+' ? '-' : '+');\r\n"
    "  });\r\n"
    "});\r\n";

constexpr const char* kStyle =
    ".tabs { position: relative; min-height: 300px; clear: both; margin: 25px 0; }\r\n"
    ".tab { float: left; }\r\n"
    ".tab label { background: #eee; padding: 10px; border: 1px solid #ccc; margin-left: -1px; position: relative; "
    "left: 1px; }\r\n"
    ".tab [type=radio] { display: none; }\r\n"
    ".content { overflow: auto; position: absolute; top: 28px; left: 0; right: 0; bottom: 0; background: white; "
    "padding: 3px; border: 1px solid #ccc; }\r\n"
    "[type=radio]:checked ~ label { background: white; border-bottom: 1px solid white; z-index: 2; }\r\n"
    "[type=radio]:checked ~ label ~ .content { z-index: 1; }\r\n"
    "label.expandSign { float: left; display: inline-block; width: 12px; }\r\n"
    "label.fileName { float: left; display: inline-block; width: 47%; }\r\n"
    "label.fileStatusTitle { float: left; display: inline-block; width: 100px; }\r\n"
    "label.cssConformed { float: left; display: inline-block; width: 150px; color: green; }\r\n"
    "label.cssNotConformed { float: left; display: inline-block; width: 150px; color: red; }\r\n"
    "label.cssFileStatusError { float: left; display: inline-block; width: 150px; color: red; }\r\n";

std::string BuildTemplate() {
  std::string page = "<html>\r\n<head>\r\n<title>Collapse/Expand table rows using Jquery</title>\r\n";
  page += "<script>\r\n";
  page += kJquery;
  page += "</script>\r\n<script>\r\n";
  page += kPageScript;
  page += "</script>\r\n<style>\r\n";
  page += kStyle;
  page += "</style>\r\n</head>\r\n<body>\r\n<h2> Normwright Report </h2>\r\n<reportheaderplaceholder>\r\n";
  page += "<div style=\"background-color:#F0F0F0;\">\r\n<reportfileplaceholder>\r\n</div>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace

const std::string& HtmlReportTemplateBytes() {
  static const std::string bytes = BuildTemplate();
  return bytes;
}
