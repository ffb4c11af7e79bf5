// The HTML report's page template as the plug-in carries it: an 8-bit ASCII page with CR LF line
// ends whose head holds the minified jQuery library inline and the page's own script and style
// rules, and whose body holds the markers "<reportheaderplaceholder>" and
// "<reportfileplaceholder>" that the report fills.
#pragma once

#include <string>

// The template's bytes.
const std::string& HtmlReportTemplateBytes();
