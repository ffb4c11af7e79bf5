// The registry of dialog templates: every template of the program registers itself beside its
// constant, so that tools over all windows (the template gallery) reach each one without a list
// kept by hand.
//
//   constexpr nw::ui::DialogTemplate kTemplate{...};
//   NW_REGISTER_DIALOG_TEMPLATE(kTemplate);
//
// A registration is made while the library holding it is loaded and lives as long as it; it
// names the template by its source file's stem and, for a constant other than kTemplate, the
// constant's name ("messagedialogs-LinesTemplate"). The registry is read from the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/templateregistry.h"

namespace nw::ui {

struct RegisteredTemplate {
  const DialogTemplate* dialogTemplate = nullptr;
  std::string name;  // unique among the registered templates
};

class TemplateRegistration {
 public:
  TemplateRegistration(const DialogTemplate& dialogTemplate, std::string_view constant, std::string_view sourceFile);
  ~TemplateRegistration();
  TemplateRegistration(const TemplateRegistration&) = delete;
  TemplateRegistration& operator=(const TemplateRegistration&) = delete;

 private:
  const DialogTemplate* dialogTemplate_;
};

// Every registered template, by id and then name.
std::vector<RegisteredTemplate> registeredTemplates();

}  // namespace nw::ui

#define NW_REGISTER_DIALOG_TEMPLATE(constant) \
  const ::nw::ui::TemplateRegistration constant##Registration { constant, #constant, __FILE__ }
