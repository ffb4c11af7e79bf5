#include "platform/ui/templateregistry.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace nw::ui {
namespace {

// What a registration records: the macro's literals, which live as long as the program. The
// names are made only when the registry is read, as every library's load registers its templates.
struct Registration {
  const DialogTemplate* dialogTemplate;
  std::string_view constant, sourceFile;
  TypicalWindow typicalWindow;
};

std::vector<Registration>& registry() {
  static std::vector<Registration> registrations;
  return registrations;
}

std::string templateName(std::string_view constant, std::string_view sourceFile) {
  std::string name = std::filesystem::path(sourceFile).stem().string();
  if (constant != "kTemplate") {
    std::string_view rest = constant;
    if (rest.starts_with('k')) rest.remove_prefix(1);
    name += '-';
    name += rest;
  }
  return name;
}

}  // namespace

TemplateRegistration::TemplateRegistration(const DialogTemplate& dialogTemplate, std::string_view constant,
                                           std::string_view sourceFile, TypicalWindow typicalWindow)
    : dialogTemplate_(&dialogTemplate) {
  registry().push_back(Registration{&dialogTemplate, constant, sourceFile, typicalWindow});
}

TemplateRegistration::~TemplateRegistration() {
  std::erase_if(registry(), [this](const Registration& each) { return each.dialogTemplate == dialogTemplate_; });
}

std::vector<RegisteredTemplate> registeredTemplates() {
  std::vector<RegisteredTemplate> templates;
  for (const Registration& each : registry())
    templates.push_back({each.dialogTemplate, templateName(each.constant, each.sourceFile), each.typicalWindow});
  std::sort(templates.begin(), templates.end(), [](const RegisteredTemplate& a, const RegisteredTemplate& b) {
    return std::tie(a.dialogTemplate->id, a.name) < std::tie(b.dialogTemplate->id, b.name);
  });
  return templates;
}

}  // namespace nw::ui
