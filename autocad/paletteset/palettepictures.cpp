#include "autocad/paletteset/palettepictures.h"

#include <array>
#include <exception>

#include "autocad/blockpreview/blockpreviewservice.h"
#include "autocad/common/scaledbitmaps.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "platform/ui/gdibitmap.h"

namespace {

constexpr std::uint32_t kField = 0xFFEDECEAu;  // the lists' background colour
constexpr std::array<std::uint32_t, kTypePictureCount> kTypeColours = {
    0xFFE0B040u,  // folder
    0xFFC06020u,  // torn-off folder
    0xFF2040C0u,  // line
    0xFF202020u,  // text
    0xFF808080u,  // command
    0xFF20A0A0u,  // dimension
    0xFF20A040u,  // block
    0xFFB0B0B0u,  // separator
    0xFFA020A0u,  // leader
    0xFFC02020u,  // hatch
    0xFF604020u,  // solid
};

// One type picture: a field with a coloured square inset by a sixth of the side.
PalettePicture DrawTypePicture(int index, int side) {
  auto image = std::make_shared<nw::render::RgbImage>(side, side, kField);
  const int inset = side / 6;
  for (int y = inset; y < side - inset; ++y)
    for (int x = inset; x < side - inset; ++x) image->setPixel(x, y, kTypeColours[static_cast<size_t>(index)]);
  return image;
}

struct TypePictureTables {
  std::vector<PalettePicture> large;
  std::vector<PalettePicture> small;
};

TypePictureTables& Tables() {
  static TypePictureTables tables;
  return tables;
}

PalettePicture FromFile(const CString& path) {
  std::unique_ptr<nw::render::RgbImage> image = LoadScaledBitmap(path, 32, 32);
  if (!image) return nullptr;
  return std::shared_ptr<const nw::render::RgbImage>(std::move(image));
}

PalettePicture FromBitmap(const CBitmap& bitmap) {
  BITMAP header{};
  std::vector<COLORREF> pixels;
  if (bitmap.GetBitmap(&header) == 0 || !nw::ui::bitmapPixels(bitmap.GetSafeHandle(), pixels)) return nullptr;
  auto image = std::make_shared<nw::render::RgbImage>(header.bmWidth, header.bmHeight);
  for (int y = 0; y < header.bmHeight; ++y)
    for (int x = 0; x < header.bmWidth; ++x) {
      const COLORREF c = pixels[static_cast<size_t>(y) * header.bmWidth + x];
      image->setPixel(x, y, 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  return image;
}

PalettePicture Copy(const PalettePicture& picture) {
  return picture ? std::make_shared<nw::render::RgbImage>(*picture) : nullptr;
}

void MakeOwn(PaletteRowPicture& record, PalettePicture picture) {
  record.own = std::move(picture);
  record.large = record.own;
  record.ownFlag = 1;
}

}  // namespace

PaletteRowPicture PaletteRowPicture::deepCopy() const {
  PaletteRowPicture copy;
  copy.ownFlag = ownFlag;
  if (ownFlag != 0) {
    copy.own = Copy(own);
    copy.large = copy.own;
  } else {
    copy.large = Copy(large);
    copy.small = Copy(small);
  }
  return copy;
}

void BuildTypePictures() {
  TypePictureTables& tables = Tables();
  if (!tables.large.empty()) return;
  for (int i = 0; i < kTypePictureCount; ++i) {
    tables.large.push_back(DrawTypePicture(i, 32));
    tables.small.push_back(DrawTypePicture(i, 27));
  }
}

PalettePicture LargeTypePicture(int index) {
  BuildTypePictures();
  return index >= 0 && index < kTypePictureCount ? Tables().large[static_cast<size_t>(index)] : nullptr;
}

PalettePicture SmallTypePicture(int index) {
  BuildTypePictures();
  return index >= 0 && index < kTypePictureCount ? Tables().small[static_cast<size_t>(index)] : nullptr;
}

PaletteRowPicture TypeRowPicture(int index) {
  PaletteRowPicture record;
  record.large = LargeTypePicture(index);
  record.small = SmallTypePicture(index);
  return record;
}

PaletteRowPicture GetPaletteRowPicture(const PaletteFeatureItem& item) {
  PaletteRowPicture record;
  try {
    if (!item.iconPath.IsEmpty()) {
      if (PalettePicture icon = FromFile(item.iconPath)) {
        MakeOwn(record, std::move(icon));
        return record;
      }
    }
    if (item.type != L"BlockPreview") {
      const CString preview = GetFeaturePreviewPath(item.id, item.dataSourceName, item.tableName);
      if (PalettePicture picture = preview.IsEmpty() ? nullptr : FromFile(preview)) {
        MakeOwn(record, std::move(picture));
      } else {
        record = TypeRowPicture(GetElementTypeImageIndex(item.type));
      }
      return record;
    }
    std::unique_ptr<CBitmap> bitmap(GetBlockPreviewService()->GetPreview(item.libraryPath, item.blockName, CSize(30, 30), false));
    if (PalettePicture picture = bitmap ? FromBitmap(*bitmap) : nullptr) {
      MakeOwn(record, std::move(picture));
    } else {
      record = TypeRowPicture(kBlockPicture);
    }
  } catch (const std::exception&) {
    // The record stays as far as it got.
  }
  return record;
}

void DescribePaletteEntry(const PaletteFeatureRef& ref, CString& path, PaletteRowPictures& pictures) {
  const std::optional<PaletteFeatureItem> item = FindPaletteFeatureItem(ref);
  if (!item) {
    pictures.emplace_back();
    return;
  }
  pictures.push_back(GetPaletteRowPicture(*item));
  path = GetPaletteFeaturePath(ref);
}
