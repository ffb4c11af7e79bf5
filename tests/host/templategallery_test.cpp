// The template gallery: every dialog template of the system, each window made from its template
// alone (the template's texts, the controls' default states) or, where the dialog registers one,
// by its class in a typical state, drawn into
// build/gallery/templates/<id>-<name>.png for a person to look at. Every picture passes the
// snapshot's checks, a few match their references, and no template of the source tree is left
// out of the registry the gallery walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/templateregistry.h"
#include "tests/host/samepixels.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

fs::path galleryDir() { return nwtest::binDir().parent_path() / "gallery" / "templates"; }

// The names the registry gives (templateregistry.h) to the template constants declared in the
// system's sources, found by their declarations.
std::set<std::string> declaredTemplates() {
  const std::regex declaration(R"(^(?:inline )?constexpr nw::ui::DialogTemplate (k\w+)\{)");
  std::set<std::string> names;
  const fs::path root = nwtest::sourceDir();
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "tests" || name.starts_with('.') || name.starts_with("build"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || (it->path().extension() != ".cpp" && it->path().extension() != ".h")) continue;
    std::ifstream file(it->path());
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
      if (!std::regex_search(line, match, declaration)) continue;
      const std::string constant = match[1];
      names.insert(it->path().stem().string() + (constant == "kTemplate" ? "" : "-" + constant.substr(1)));
    }
  }
  return names;
}

// The dialog a template makes, as a top-level window: a page or pane template (WS_CHILD) is
// shown on its own.
class TemplateWindow : public CDialog {
 public:
  explicit TemplateWindow(const nw::ui::DialogTemplate& dialogTemplate) : shown_(dialogTemplate) {
    shown_.style = (shown_.style & ~WS_CHILD) | WS_POPUP;
  }
  BOOL Make() { return Create(shown_); }
  void OnOK() override {}
  void OnCancel() override {}

 private:
  nw::ui::DialogTemplate shown_;
};

TEST(TemplateGallery, EveryDialogTemplateIsRegisteredDrawnAndPassesTheChecks) {
  const std::vector<nw::ui::RegisteredTemplate> registered = nw::ui::registeredTemplates();
  std::set<std::string> names;
  for (const auto& each : registered) EXPECT_TRUE(names.insert(each.name).second) << "twice: " << each.name;
  const std::set<std::string> declared = declaredTemplates();
  ASSERT_FALSE(declared.empty());
  std::vector<std::string> unregistered;
  std::ranges::set_difference(declared, names, std::back_inserter(unregistered));
  EXPECT_EQ(unregistered, std::vector<std::string>{}) << "each template constant registers itself beside it "
                                                        "(NW_REGISTER_DIALOG_TEMPLATE) in a library this test links";

  fs::remove_all(galleryDir());
  fs::create_directories(galleryDir());
  std::vector<std::string> faults;
  for (const auto& [dialogTemplate, name, typicalWindow] : registered) {
    SCOPED_TRACE(name);
    std::unique_ptr<CDialog> window;
    if (typicalWindow != nullptr) {
      window = typicalWindow();
    } else {
      auto fromTemplate = std::make_unique<TemplateWindow>(*dialogTemplate);
      if (fromTemplate->Make()) window = std::move(fromTemplate);
    }
    ASSERT_NE(window, nullptr);
    const fs::path picture = galleryDir() / (std::to_string(dialogTemplate->id) + "-" + name + ".png");
    for (const std::string& fault : nw::ui::writeWindowSnapshot(*window, picture)) faults.push_back(name + ": " + fault);
    window->DestroyWindow();
    EXPECT_TRUE(fs::is_regular_file(picture));
  }
  EXPECT_EQ(faults, std::vector<std::string>{}) << galleryDir();

  // The pictures that show a window's own fonts, pictures and list columns, compared pixel for
  // pixel with the references in tests/host/gallery/templates/.
  const std::vector<std::string> references = {
      // The progress window's log in its fixed-pitch face under its empty column header.
      "240-progressdlg-ProgressTemplate",
      // The About window's logo in its picture static.
      "4042-aboutdialog",
      // An owner-drawn list box's rows as its DrawItem paints them: each colour's swatch.
      "4036-selectsymbologydialog",
      // The history lists' columns in their smaller face under the two pages' tabs.
      "5315-watermarkhistorydlg",
      // The history graph's chart as it paints itself: its axes, range and legends.
      "5329-watermarkgraphdlg",
      // The block attribute viewer's lists in their smaller font under the two overviews' tabs.
      "5492-blockattviewer",
  };
  for (const std::string& name : references) {
    const fs::path drawn = galleryDir() / (name + ".png");
    const fs::path reference = nwtest::sourceDir() / "tests/host/gallery/templates" / (name + ".png");
    EXPECT_TRUE(nwtest::samePixels(drawn, reference)) << drawn << " differs from " << reference
                                                      << " (copy it there when the change is meant)";
  }
}

}  // namespace
