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
//
// Where the template alone does not show the window as a person sees it (controls that share a
// place, of which the class shows one set) and the class builds cheaply on its own, the dialog
// registers a function making its window in a typical state instead:
//
//   NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);
//
// where TypicalWindow() creates the class's window (no parent) and returns it, or null;
// nw::ui::windowAsOpened<Class> is one for a class that opens in its typical state, and
// nw::ui::windowAsShown<Class> for one that arranges its controls when it is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dlgtemplate.h"

namespace nw::ui {

using TypicalWindow = std::unique_ptr<CDialog> (*)();

struct RegisteredTemplate {
  const DialogTemplate* dialogTemplate = nullptr;
  std::string name;                      // unique among the registered templates
  TypicalWindow typicalWindow = nullptr;  // null: the template alone shows the window
};

class TemplateRegistration {
 public:
  // REQUIRES: `constant` and `sourceFile` outlive the registration (the macro's literals do).
  TemplateRegistration(const DialogTemplate& dialogTemplate, std::string_view constant, std::string_view sourceFile,
                       TypicalWindow typicalWindow = nullptr);
  ~TemplateRegistration();
  TemplateRegistration(const TemplateRegistration&) = delete;
  TemplateRegistration& operator=(const TemplateRegistration&) = delete;

 private:
  const DialogTemplate* dialogTemplate_;
};

// Every registered template, by id and then name.
std::vector<RegisteredTemplate> registeredTemplates();

// The class's window as it opens: made modeless without a parent; null when it cannot be made.
template <class Dialog>
std::unique_ptr<CDialog> windowAsOpened() {
  auto dialog = std::make_unique<Dialog>();
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}

// The class's window as it opens and is then shown; null when it cannot be made.
template <class Dialog>
std::unique_ptr<CDialog> windowAsShown() {
  std::unique_ptr<CDialog> dialog = windowAsOpened<Dialog>();
  if (dialog) dialog->ShowWindow(SW_SHOW);
  return dialog;
}

}  // namespace nw::ui

#define NW_REGISTER_DIALOG_TEMPLATE(constant) \
  const ::nw::ui::TemplateRegistration constant##Registration { constant, #constant, __FILE__ }
#define NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(constant, typicalWindow) \
  const ::nw::ui::TemplateRegistration constant##Registration { constant, #constant, __FILE__, typicalWindow }
