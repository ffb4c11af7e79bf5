/*
 * Writes certification details such as user, date and conformance level into the texts of a block,
 * in place of placeholders defined by the settings. BuildReplaceTextMap pairs the placeholders
 * with values from a record; ReplaceBlockCertificationTexts edits the block's entities and notes
 * handles and original texts in the map. A later rewrite needs those notes, as the placeholders
 * are then gone from the drawing: RefreshReplacementTexts renews the values and ReplaceEntityTexts
 * rebuilds the texts from the originals.
 */
#include "autocad/branding/certblocktexts.h"

#include <chrono>
#include <ctime>
#include <cwchar>
#include <map>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/main/configvalues.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "platform/win/clock.h"

namespace {

// These constants are the keys of the map; the text looked for in a drawing is the one the
// settings hold for the key.
constexpr wchar_t kUserNameKey[] = L"_NORMWRIGHT_REPLACETEXT_USERNAME_STRING";
constexpr wchar_t kDateKey[] = L"_NORMWRIGHT_REPLACETEXT_DATE_STRING";
constexpr wchar_t kDictVersionKey[] = L"_NORMWRIGHT_REPLACETEXT_DICTVERSION_STRING";
constexpr wchar_t kCertPercentKey[] = L"_NORMWRIGHT_REPLACETEXT_CERTPERCENT_STRING";
constexpr wchar_t kCertThresholdKey[] = L"_NORMWRIGHT_REPLACETEXT_CERTTRESHOLD_STRING";
constexpr wchar_t kLockedKey[] = L"_NORMWRIGHT_WATERMARK_LOCKED_STRING";

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

// The value of a key of the loaded configuration: the client file's, else the main file's.
CString ConfigVariable(const CString& name) {
  if (name.IsEmpty()) return CString();
  const nw::plugin::PluginSettings& settings = Settings();
  for (const std::wstring& file : {settings.ClientFile(), settings.MainFile()}) {
    std::wstring value;
    if (!file.empty() && nw::plugin::ReadProfileValue(nw::plugin::kConfigSection, name.str(), L"", value, file, false, false))
      return CString(value.c_str());
  }
  return CString();
}

CString Percent(double fraction) {
  CString text;
  // The argument is a fraction: 0.875 becomes "87.50%". The number is padded to five characters,
  // so 0.05 becomes " 5.00%" with a leading space.
  text.Format(L"%5.2f%%", fraction * 100.0);
  return text;
}

CString Replacement(const CString& key, const CString& placeholder, const watermarkDataContainer& record) {
  const nw::plugin::PluginSettings& settings = Settings();
  // The name the configuration shows for the login, whenever the texts are written: a rewrite
  // (a lock change, a re-certification) keeps the name the certification showed.
  if (key == kUserNameKey) return ConfigVariable(record.username);
  if (key == kDateKey) return FormatConfigDateTime(settings.replaceTextDateFormat.c_str());
  if (key == kDictVersionKey) {
    // A string set in the configuration takes the place of the record's table list.
    if (!settings.replaceTextUserDefinedString.empty()) return settings.replaceTextUserDefinedString.c_str();
    CString tables = record.datatable;
    // "\P" is the paragraph break of multiline text, so "Roads, Walls" is shown on two lines.
    tables.Replace(L", ", L"\\P");
    return tables;
  }
  if (key == kCertPercentKey) return Percent(record.conformancelevel);
  if (key == kCertThresholdKey) return Percent(record.certlevel);
  // When locked, the placeholder is replaced by itself and so stays visible as the notice; when
  // unlocked, the empty text erases it.
  if (key == kLockedKey) return record.watermarklocked ? placeholder : CString();
  return CString();
}

// Single-line and multiline texts have different setters; another kind of entity is left alone and
// reported by the status.
Acad::ErrorStatus SetTextOf(AcDbEntity* entity, const CString& text) {
  if (auto* single = AcDbText::cast(entity)) return single->setTextString(text.GetString());
  if (auto* multi = AcDbMText::cast(entity)) return multi->setContents(text.GetString());
  return Acad::eNotThatKindOfClass;
}

}  // namespace

ReplaceTextMap BuildReplaceTextMap(const watermarkDataContainer& record) {
  const nw::plugin::PluginSettings& settings = Settings();
  const std::pair<const wchar_t*, const std::wstring*> placeholders[] = {
      {kUserNameKey, &settings.replaceTextUserNameString},
      {kDateKey, &settings.replaceTextDateString},
      {kDictVersionKey, &settings.replaceTextDictVersionString},
      {kCertPercentKey, &settings.replaceTextCertPercentString},
      {kCertThresholdKey, &settings.replaceTextCertThresholdString},
      {kLockedKey, &settings.watermarkLockedString},
  };
  ReplaceTextMap texts;
  for (const auto& [key, value] : placeholders) {
    // A placeholder the settings leave empty gets no entry, since an empty search text marks no
    // place in a drawing.
    if (value->empty()) continue;
    ReplaceTextEntry entry;
    entry.configName = key;
    entry.toBeReplaced = value->c_str();
    entry.replacement = Replacement(entry.configName, entry.toBeReplaced, record);
    texts[entry.configName] = entry;
  }
  return texts;
}

void RefreshReplacementTexts(const watermarkDataContainer& record, ReplaceTextMap& texts) {
  // Handles and original texts stay untouched, so a map filled at certification can still be used
  // to find and rebuild its entities.
  for (auto& [key, entry] : texts) entry.replacement = Replacement(key, entry.toBeReplaced, record);
}

bool ReplaceBlockCertificationTexts(AcDbDatabase* database, const CString& blockName, ReplaceTextMap& texts) {
  if (database == nullptr) return false;
  acadgfx::Opened<AcDbBlockTableRecord> block(AcadGfxOpenBlockRecord(database, blockName));
  if (!block || block->upgradeOpen() != Acad::eOk) return true;
  block->setBlockScaling(true);
  for (AcDbObjectId id : block->nwEntityIds()) {
    acadgfx::Opened<AcDbEntity> entity(AcadGfxOpenEntity(id, AcDb::kForWrite));
    if (!entity) continue;
    const std::optional<CString> original = GetTextString(entity.get());
    if (!original || original->IsEmpty()) continue;
    CString text = *original;
    bool replaced = false;
    for (auto& [key, entry] : texts) {
      if (entry.toBeReplaced.IsEmpty() || text.Find(entry.toBeReplaced) < 0) continue;
      // Each entry works on the text the earlier ones left, so several placeholders in one entity
      // are all replaced before the single write below.
      text.Replace(entry.toBeReplaced, entry.replacement);
      entry.objectHandle = AcadGfxGetHandleText(entity.get());
      // The text from before any replacement is kept, not the partly replaced one, because a
      // rewrite has to find the placeholders again.
      entry.originalText = *original;
      replaced = true;
    }
    if (replaced) SetTextOf(entity.get(), text);
  }
  return true;
}

bool ReplaceEntityTexts(AcDbDatabase* database, const CString& /*blockName*/, const ReplaceTextMap& texts,
                        bool belowThreshold) {
  if (database == nullptr) return false;
  // An entity holding several placeholders is rebuilt once from its original with all of them,
  // in key order as at certification; rebuilt per entry, only the last one's would survive.
  std::map<CString, CString> textByHandle;
  for (const auto& [key, entry] : texts) {
    if (entry.objectHandle.IsEmpty()) continue;
    // The first entry for a handle puts in the original text, and later ones get the text already
    // worked on. An original "A / B" with A replaced by 1 and B by 2 goes through "1 / B" to "1 /
    // 2".
    CString& text = textByHandle.try_emplace(entry.objectHandle, entry.originalText).first->second;
    if (!entry.toBeReplaced.IsEmpty()) text.Replace(entry.toBeReplaced, entry.replacement);
  }
  const auto percent = texts.find(kCertPercentKey);
  for (const auto& [handle, text] : textByHandle) {
    acadgfx::Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(database, handle, AcDb::kForWrite));
    if (!entity) continue;
    SetTextOf(entity.get(), text);
    // The colour follows the threshold just on the entity that shows the percentage. 256 is
    // ByLayer in AutoCAD's colour index, so above the threshold the text takes its layer's colour
    // again.
    if (percent != texts.end() && percent->second.objectHandle == handle) entity->setColorIndex(belowThreshold ? 10 : 256);
  }
  return true;
}

CString FormatConfigDateTime(const CString& pattern) {
  const std::time_t now = std::chrono::system_clock::to_time_t(nw::Clock::now());
  std::tm local{};
  wchar_t formatted[1024] = L"";
  // wcsftime returns 0 when the result does not fit the buffer, and also for an empty pattern. A
  // failed conversion to local time is given the same value, so one test covers all these cases.
  const std::size_t length =
      localtime_r(&now, &local) ? std::wcsftime(formatted, 1024, pattern.GetString(), &local) : 0;
  if (length == 0) {
    MessageBoxW(adsw_acadMainWnd(), L"Invalid format of data/time in config file parameter", L"Normwright", MB_OK);
    return CString();
  }
  return CString(formatted);
}

// An entity of another kind gives nothing, while a text entity without text gives an empty string.
std::optional<CString> GetTextString(const AcDbEntity* entity) {
  if (const auto* single = AcDbText::cast(entity)) return CString(single->textString().c_str());
  if (const auto* multi = AcDbMText::cast(entity)) return CString(multi->contents().c_str());
  return std::nullopt;
}
