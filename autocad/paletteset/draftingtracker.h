// DraftingCommandTracker: completes what a drafted feature drew. The caller arms it with the
// feature's symbology just before the feature's drafting command starts; when the editor reports
// that command's end, the tracker applies the feature to the entities created since arming:
// leaders and multileaders always, texts (attributes and their definitions too) and multiline
// texts for Text features, dimensions for Dimension features, each only while the drawing scale
// follows the annotation scale or the feature sets the font (texts also: applies no drawing
// scale). Every entity of one command end gets the same record, scaled once by the drawing
// scale (dimensions' records are not scaled). While a feature is armed the drawing view shows
// its picture as the cursor (_NORMWRIGHT_USE_CUSTOM_CURSOR).
//
// The command is recognised by the last item of the feature's drafting-command list, leading
// '_' ignored, without case. Only the end of that command started since arming counts, however
// soon it comes: the end of one that ran before (the palette's click cancels it) is not the
// feature's, and the tracker keeps watching. The first end of the feature's command ends the
// watching: executed, cancelled or failed.
//
// The tracker also watches one "-insert" for the certification code: the end of the next
// "-insert" (any status) calls the watch's callback once with that status. Arming and watching
// share the state and the last entity. No messages are shown. One instance,
// GlobalDraftingTracker, for the plug-in's lifetime; main thread only.
#pragma once

#include <functional>
#include <memory>

#include "autocad/paletteset/cursoroverrides.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbents.h"
#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/featuresymbology.h"

class Feature;
class FeatureTable;

class DraftingCommandTracker {
 public:
  enum class State { Idle, Watching, Executed, Cancelled, Failed };
  using InsertCallback = std::function<void(CString blockName, CString status)>;
  using WatermarkCallback = std::function<void(watermarkDataContainer data, CString status)>;

  DraftingCommandTracker();
  ~DraftingCommandTracker();
  DraftingCommandTracker(const DraftingCommandTracker&) = delete;
  DraftingCommandTracker& operator=(const DraftingCommandTracker&) = delete;

  // Watches for the end of the record's drafting command from now on. With a feature and its
  // table, a non-block feature shows its icon, or else its picture, as the cursor. True.
  bool Arm(const FeatureSymbology& record, const Feature* feature, const FeatureTable* table);
  // Forgets the armed feature when its drafting command was never sent (drafting stopped before
  // it, or the feature went to a selection), so no later command of that name takes the feature;
  // a watched "-insert" stays watched.
  void Disarm();
  // A command starts: the armed feature's command is then the one whose end counts.
  void OnCommandStart(const CString& commandName);
  // A command ended ("EXECUTED"), was cancelled ("CANCEL") or failed ("FAILED"). True when a
  // watch or the armed feature's command took the event.
  bool OnCommandEvent(const CString& commandName, const CString& status);
  // Watches the next "-insert"; false when interrupted.
  bool WatchInsert(const CString& blockName, InsertCallback callback);
  bool WatchWatermarkInsert(const watermarkDataContainer& data, WatermarkCallback callback);
  // Drops the watch of WatchWatermarkInsert before its insert ran (the insert could not start),
  // so the drafter's next "-insert" is not taken for the watermark's.
  void StopWatchingWatermarkInsert();
  // Shows the bitmap as the cursor over the drawing view (replacing one shown); nothing when the
  // setting is off or the bitmap makes no cursor.
  void SetFeatureCursor(const CString& bitmapPath);
  // Takes the feature cursor away; nothing when none is shown.
  void RestoreCursor();

  State GetState() const { return state_; }
  HCURSOR FeatureCursor() const { return cursor_; }

  // _NORMWRIGHT_USE_CUSTOM_CURSOR.
  bool useCustomCursor = true;

 private:
  void RememberLastEntity();
  bool FinishFeatureCommand();
  void ApplyFeatureToEntity(AcDbObjectId id, const FeatureSymbology& scaled);

  CString watchedCommand_;
  bool insertWatchPending_ = false;
  CString insertBlockName_;
  InsertCallback insertCallback_;
  bool watermarkWatchPending_ = false;
  std::unique_ptr<watermarkDataContainer> watermarkData_;
  WatermarkCallback watermarkCallback_;
  std::unique_ptr<FeatureSymbology> featureRecord_;
  ads_name lastEntity_ = {0, 0};
  State state_ = State::Idle;
  bool featureCommandStarted_ = false;
  CursorOverride cursorOverride_;
  HCURSOR cursor_ = nullptr;
};

extern DraftingCommandTracker GlobalDraftingTracker;

// The object when its class is (or derives from) the class, else null; null stays null.
AcDbText* AsText(AcDbObject* object);
AcDbMText* AsMText(AcDbObject* object);
AcDbDimension* AsDimension(AcDbObject* object);
