/*
 * Runs the block attribute report over the chosen drawings. The switched-on definitions are first
 * folded into a map from block name to attribute names; each drawing, taken from an open document
 * or read from disk, is then scanned layout by layout against that map. Rows collect per drawing
 * path, failures go to the error list, and the run carries on with the next drawing. Cancelling is
 * honoured between drawings, so a scan already begun is finished. The end time is set however the
 * run ends.
 */
#include "autocad/reports/blockattrun.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "platform/win/clock.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"

namespace {

// The progress window for the length of the run.
class ProgressScope {
 public:
  // The window may be missing, so the members test the pointer. The destructor closes it on every
  // way out, an exception included.
  ProgressScope() : dialog_(CProgressDlg::Open(false)) {}
  ~ProgressScope() { CProgressDlg::Close(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  bool cancelled() const { return dialog_ != nullptr && dialog_->cancelled; }
  void addLine(const CString& text) const {
    if (dialog_ != nullptr) dialog_->AddLine(text, false);
  }

 private:
  CProgressDlg* dialog_;
};

// Counts the block's entities, erased ones skipped.
int CountEntities(const AcDbBlockTableRecord& block) {
  int count = 0;
  for (const auto iterator = block.newIterator(true); !iterator->done(); iterator->step(true, true)) ++count;
  return count;
}

// Scans one drawing's layouts into the run; false when its layouts cannot be listed.
bool ScanDrawing(BlockAttReportRun& run, AcDbDatabase* database, const CString& path) {
  // Held until the function returns, so listing the layouts and scanning them both happen under
  // the switch.
  const acadgfx::WorkingDatabaseSwitch working(database);
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> names;
  if (!AcadGfxGetLayoutLists(database, layoutIds, names, blockIds)) return false;
  // Reorders names and block ids together but not `layoutIds`, which no longer matches them by
  // index after this call.
  OrderLayouts(names, blockIds);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<BlockRefAttData> rows;
    if (!run.CollectLayoutBlockAttributes(database, names[i], AcDbObjectId::kNull, blockIds[i], rows)) {
      // One unreadable layout does not stop the others: the drawing can have rows and also stand
      // in the error list, once for each such layout.
      run.data.errorFiles.push_back(path);
      continue;
    }
    // The collecting method knows only the layout, so the drawing's path is filled in here.
    for (BlockRefAttData& row : rows) row.fileName = path;
    // Creates the entry even when `rows` is empty, which records that the drawing was read without
    // a match.
    std::vector<BlockRefAttData>& entry = run.data.rowsPerFile[path];
    entry.insert(entry.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  }
  return true;
}

}  // namespace

// Appends a row for each wanted attribute of each matching block reference in one layout's block.
// False means the block could not be opened or is erased, and no row has been added then.
bool BlockAttReportRun::CollectLayoutBlockAttributes(AcDbDatabase*, const CString& layoutName, AcDbObjectId,
                                                     AcDbObjectId blockId, std::vector<BlockRefAttData>& rows) {
  acadgfx::Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk || block->isErased()) return false;
  CProgressDlg* progress = CProgressDlg::Instance();
  if (progress != nullptr) {
    // Once set, the request stays set for the run, even if the window's own flag changes later.
    cancelRequested = cancelRequested || progress->cancelled;
    progress->SetRange(CountEntities(*block.get()));
  }
  int position = 0;
  for (const auto iterator = block->newIterator(true); !iterator->done(); iterator->step(true, true)) {
    // Counted before the entity is opened, so one that cannot be read still takes its place: with
    // the third of five unreadable, the bar gets 1, 2, 4 and 5.
    ++position;
    acadgfx::Opened<AcDbEntity> entity;
    if (iterator->getEntity(entity.out(), AcDb::kForRead) != Acad::eOk) continue;
    if (const auto* reference = AcDbBlockReference::cast(entity.get())) {
      const CString name = AcadGfxGetBlockName(reference);
      const auto wanted = blockMap.find(name);
      if (wanted != blockMap.end()) {
        const CString handle = AcadGfxGetHandleText(reference);
        const std::vector<std::pair<CString, CString>> attributes = AcadGfxGetAttributeTexts(reference);
        for (const CString& attributeName : wanted->second) {
          BlockRefAttData row;
          row.layoutName = layoutName;
          row.handle = handle;
          row.blockName = name;
          row.attributeName = attributeName;
          // One row per attribute of that tag; one marked missing when there is none.
          bool found = false;
          for (const auto& [tag, text] : attributes) {
            if (tag.CompareNoCase(attributeName) != 0) continue;
            found = true;
            row.attributeValue = text;
            // Pushed as a copy because the same row serves again: a reference carrying the tag
            // twice gives two rows that differ only in their value.
            rows.push_back(row);
          }
          if (!found) {
            row.isMissing = true;
            rows.push_back(std::move(row));
          }
        }
      }
    }
    // Closed before the message is sent, so the entity is not held open while the window handles
    // its input.
    entity.reset();
    // The progress message moves the bar and lets the window take a click on Cancel.
    if (progress != nullptr) progress->SendMessage(CProgressDlg::kProgressMessage, static_cast<WPARAM>(position));
  }
  return true;
}

// Starts by clearing what an earlier run left, so the same run object can be used again.
void RunBlockAttributeReport(BlockAttReportRun& run, const BlockAttReportSetting& settings) {
  run.data.ClearResults();
  run.data.settings = settings;
  run.blockMap.clear();
  run.cancelRequested = false;
  for (const BlockAttDef& definition : settings.definitions) {
    if (!definition.doProcess) continue;
    std::vector<CString>& names = run.blockMap[definition.blockName];
    // Pairs naming one block with the tags "NO" and "no" leave one name in the map. With both,
    // each matching attribute would be reported twice, since tags are compared ignoring case.
    const bool known = std::any_of(names.begin(), names.end(), [&](const CString& name) {
      return name.CompareNoCase(definition.attributeName) == 0;
    });
    if (!known) names.push_back(definition.attributeName);
  }
  try {
    const ProgressScope progress;
    for (const CString& path : settings.filesToProcess) {
      if (run.cancelRequested || progress.cancelled()) break;
      progress.addLine(L"Processing file :" + GetPathFileName(path));
      // Owns a database read from disk until the end of this pass. An open document's database is
      // only borrowed and must not be freed here.
      std::unique_ptr<AcDbDatabase> side;
      AcDbDatabase* database = nullptr;
      if (AcApDocument* document = AcadGfxGetDocument(path)) {
        database = document->database();
      } else {
        Acad::ErrorStatus status = Acad::eOk;
        side = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndReadShare, status);
        database = side.get();
      }
      if (database == nullptr) {
        run.data.errorFiles.push_back(path);
        // Named in its box; the others are still reported, but the run does not pass for a whole one.
        NoteCommandRefusalInBox(nullptr, L"Can not read file :" + path);
        continue;
      }
      if (!ScanDrawing(run, database, path)) {
        run.data.errorFiles.push_back(path);
        // Frees the drawing before the box goes up, so it is not kept loaded while the user reads
        // the message.
        side.reset();
        NoteCommandRefusalInBox(nullptr, L"Cannot process " + path);
      }
    }
  } catch (...) {
    // The results gathered so far stand, but the run does not pass for a whole one.
    NoteCommandException(L"The block attribute report");
  }
  // Stands after the try block, so a cancelled or broken-off run gets its time too.
  run.data.dateTime = FormatRunTime();
}

// Puts the model layout first and the rest in name order ignoring case: "B", "Model", "a" become
// "Model", "a", "B". Both lists are rearranged alike, so `blockIds` needs an entry for each name.
void OrderLayouts(std::vector<CString>& names, std::vector<AcDbObjectId>& blockIds) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto firstPaper = std::stable_partition(
      order.begin(), order.end(), [&](std::size_t i) { return names[i].CompareNoCase(L"Model") == 0; });
  // Several "Model" layouts come first in reverse order, as each is put at the front in turn.
  std::reverse(order.begin(), firstPaper);
  // Only the first "Model" is held in front; further ones are sorted in with the paper layouts.
  // Without any, the whole list is sorted.
  const auto sortFrom = firstPaper == order.begin() ? order.begin() : order.begin() + 1;
  std::stable_sort(sortFrom, order.end(),
                   [&](std::size_t a, std::size_t b) { return names[a].CompareNoCase(names[b]) < 0; });
  std::vector<CString> orderedNames;
  std::vector<AcDbObjectId> orderedIds;
  for (const std::size_t i : order) {
    orderedNames.push_back(names[i]);
    orderedIds.push_back(blockIds[i]);
  }
  names = std::move(orderedNames);
  blockIds = std::move(orderedIds);
}

// Builds the text from fixed English names, so it does not change with the locale. Empty when the
// local time cannot be found.
CString FormatRunTime() {
  static constexpr const wchar_t* kDays[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
  static constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                               L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  const std::time_t now = std::chrono::system_clock::to_time_t(nw::Clock::now());
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  CString text;
  // The month and "%3d" share no space in the format because the width supplies it: day 5 gives
  // "Mar  5" and day 15 "Mar 15", so the columns line up.
  text.Format(L"%s %s%3d %.2d:%.2d:%.2d %d\n", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12], local.tm_mday,
              local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return text;
}
