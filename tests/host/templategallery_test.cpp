// The template gallery: every dialog template of the system, each window made from its template
// alone (the template's texts, the controls' default states), by its class in a typical state
// where the dialog registers one, or, for a window that needs a connection, a drawing or a run
// before it shows, as a flow through nwhost from the default set-up shows it, drawn into
// build/gallery/templates/<id>-<name>.png for a person to look at (the flows' own snapshots and
// transcripts in build/gallery/templates/flows/<name>/). Every picture passes the snapshot's
// checks, a few match their references, and no template of the source tree is left out of the
// registry the gallery walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/templateregistry.h"
#include "tests/host/certifieddrawing.h"
#include "tests/host/demoreport.h"
#include "tests/host/galleryflow.h"
#include "tests/host/samepixels.h"
#include "tests/support/defaultsetup.h"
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

// A window drawn as a flow through nwhost shows it: `flow` makes what the flow needs and gives
// the flow, which then runs; its snapshot `file` becomes the template's picture.
struct FlowPicture {
  std::string name;  // the registered template's
  std::function<nwtest::GalleryFlow()> flow;
  std::string file;
};

// In the order they run: the last makes a suggestion, after which every table selection of the
// administrator offers its review first.
std::vector<FlowPicture> flowPictures(const nwtest::DefaultSetup& setup) {
  const std::string editor = "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n";
  const auto flow = [](nwtest::GalleryFlow made) { return [made] { return made; }; };
  return {
      // The table selection over the demo standard's table.
      {"ftmselecttables",
       flow({"tables", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf", "window 4003\nshow\nclick IDCANCEL\n"}),
       "0008-4003-after.png"},
      // The editor at a linear feature: its tree, symbology and the feature's pages.
      {"acadftedialog",
       flow({"editor", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf", editor + "show\nclose\n"}),
       "0012-4020-after.png"},
      // The editor's find list in the tree's place.
      {"ftefindfeature",
       flow({"find", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf", editor + "command 40026\nshow\nclose\n"}),
       "0013-4020-after.png"},
      // The feature preview the editor opens, showing the selected feature's sample.
      {"featurepreviewwindow-PreviewTemplate",
       flow({"featurepreview", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
             "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\ncommand 40062\n"
             "window 50001\nshow\nwindow 4020\nclose\n"}),
       "0015-50001-after.png"},
      // The client set-up from the login window, over a build published on the server and one
      // copied to the client.
      {"versionswitchdlg",
       [&setup] {
         for (const char* build : {"server/bin/AutoCAD 2020 - English/0.2", "client/bin/AutoCAD 2020 - English/0.1"}) {
           fs::create_directories(setup / build);
           for (const char* file : {"libkelnorlib.so", "normwright.so"}) nwtest::writeText(setup / build / file, "");
         }
         return nwtest::GalleryFlow{"setup", {"-c", "QVSDBCONNECT", "-c", "QVSDBCONNECT"}, "colors.dxf",
                                    "window 4000\nclick IDABORT\nwindow 212\nshow\nclick IDCANCEL\nwindow 4000\nclick IDRETRY\n"};
       },
       "0010-212-after.png"},
      // The interactive conform's preview of a change: the element now and changed, switching.
      {"switchbitmaps-SwitchTemplate",
       flow({"preview", {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM"}, "colors.dxf",
             "window 4003\nclick IDOK\nwindow 4012\nclick 3\ncommand 40072\nwindow 219\nshow\nwindow 4012\nclose\n"}),
       "0015-219-after.png"},
      // The status of a certified drawing's watermark, picked in the drawing.
      {"watermarkinfodlg",
       [&setup] {
         const fs::path certified = nwtest::CertifiedDrawing(setup);
         return nwtest::GalleryFlow{"watermark", {"-c", "QVSDBCONNECT", "-c", "_watermark VIew"},
                                    fs::relative(certified, setup / "in").string(),
                                    "pick " + nwtest::WatermarkHandle(certified) + "\nwindow 221\nshow\nclose\n"};
       },
       "0008-221-after.png"},
      // The object display at a faulty element of a report's result, opened from the viewer.
      {"dispacadobjdialog",
       [&setup] {
         const nwtest::RunResult run = demoreport::ReportOver(setup, {setup / "in/colors.dxf"});
         EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
         return nwtest::GalleryFlow{"objects", {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, "colors.dxf",
                                    "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                        (setup / "out/report.ccr").string() +
                                        "\"\nwindow 205\nselect 4235 \"Model\"\ndblclick 4188 0\nwindow 4338\nshow\nclose\n"};
       },
       "0015-4338-after.png"},
      // The review of a feature the demo user suggested in interactive conform, offered as the
      // administrator opens the table selection.
      {"reviewsuggested",
       [&setup] {
         const nwtest::RunResult run = setup.host(
             {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", (setup / "in/colors.dxf").string()},
             setup.loginAnswers() + "window 4012\nclick 3\nclick 11\nwindow 4920\nset 4922 \"Red lines\"\nclick IDOK\n"
                                    "window 4012\nclose\nmsgbox yes \"export suggested features\"\nwindow 4090\nclick IDOK\n");
         EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
         return nwtest::GalleryFlow{"review", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
                                    "msgbox yes \"review these suggested features\"\nwindow 4931\nshow\nclick IDCANCEL\n"
                                    "window 4003\nclick IDCANCEL\n"};
       },
       "0008-4931-after.png"},
  };
}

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

  const nwtest::FileLock lock = nwtest::lockGallery(galleryDir());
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
  // The windows a flow shows take the flow's picture of them.
  const nwtest::DefaultSetup setup;
  setup.corpusCopy("colors.dxf");
  for (const auto& [name, made, file] : flowPictures(setup)) {
    SCOPED_TRACE(name);
    const auto shown = std::ranges::find(registered, name, &nw::ui::RegisteredTemplate::name);
    ASSERT_NE(shown, registered.end()) << "no template " << name;
    const nwtest::GalleryFlow flow = made();
    const nwtest::GalleryFlowRun run = nwtest::runFlow(setup, flow, galleryDir() / "flows" / flow.name);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& fault : nwtest::faultLines(run.transcript)) faults.push_back(name + ": " + fault);
    const fs::path picture = galleryDir() / (std::to_string(shown->dialogTemplate->id) + "-" + name + ".png");
    ASSERT_TRUE(fs::is_regular_file(run.folder / file)) << run.folder / file;
    fs::copy_file(run.folder / file, picture, fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(faults, std::vector<std::string>{}) << galleryDir();

  // The pictures that show a window's own fonts, pictures and list columns, compared pixel for
  // pixel with the references in tests/host/gallery/templates/.
  struct Reference {
    std::string name;
    std::vector<std::pair<int, int>> skipped = {};  // rows that show the run's own paths
  };
  const std::vector<Reference> references = {
      // The find list's rows, each with its feature's class icon.
      {"211-ftefindfeature"},
      // A button's "&&" drawn as one "&" ("Save&Exit").
      {"212-versionswitchdlg", {{30, 132}}},
      // The change preview's picture of the element in its picture box.
      {"219-switchbitmaps-SwitchTemplate"},
      // Owner-drawn combo boxes' fields as their DrawItem paints them: a colour's swatch, a
      // lineweight's bar.
      {"235-rangesdialog"},
      // The progress window's log in its fixed-pitch face under its empty column header.
      {"240-progressdlg-ProgressTemplate"},
      // The About window's logo in its picture static.
      {"4042-aboutdialog"},
      // An owner-drawn list box's rows as its DrawItem paints them: each colour's swatch.
      {"4036-selectsymbologydialog"},
      // The feature preview: the drawing's picture filling the window, at the picture's size.
      {"50001-featurepreviewwindow-PreviewTemplate"},
      // The history lists' columns in their smaller face under the two pages' tabs.
      {"5315-watermarkhistorydlg"},
      // The history graph's chart as it paints itself: its axes, range and legends.
      {"5329-watermarkgraphdlg"},
      // The block attribute viewer's lists in their smaller font under the two overviews' tabs.
      {"5492-blockattviewer"},
  };
  for (const auto& [name, skipped] : references) {
    const fs::path drawn = galleryDir() / (name + ".png");
    const fs::path reference = nwtest::sourceDir() / "tests/host/gallery/templates" / (name + ".png");
    EXPECT_TRUE(nwtest::samePixels(drawn, reference, skipped)) << drawn << " differs from " << reference
                                                               << " (copy it there when the change is meant)";
  }
}

}  // namespace
