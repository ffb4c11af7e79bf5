#include "platform/ui/templateregistry.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace nw::ui {
namespace {

std::vector<RegisteredTemplate>& registry() {
  static std::vector<RegisteredTemplate> templates;
  return templates;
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
  registry().push_back(RegisteredTemplate{&dialogTemplate, templateName(constant, sourceFile), typicalWindow});
}

TemplateRegistration::~TemplateRegistration() {
  std::erase_if(registry(), [this](const RegisteredTemplate& each) { return each.dialogTemplate == dialogTemplate_; });
}

std::vector<RegisteredTemplate> registeredTemplates() {
  std::vector<RegisteredTemplate> templates = registry();
  std::sort(templates.begin(), templates.end(), [](const RegisteredTemplate& a, const RegisteredTemplate& b) {
    return std::tie(a.dialogTemplate->id, a.name) < std::tie(b.dialogTemplate->id, b.name);
  });
  return templates;
}

}  // namespace nw::ui
