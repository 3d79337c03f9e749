// The language menu: one item per usable language of the Languages folder, with its flag.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <filesystem>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace velliro {

inline constexpr int kFlagWidth = 18;
inline constexpr int kFlagHeight = 13;

// The flags of the menu's items, by item position.
class LanguageImageList : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  QVector<QImage> images;
};

// Fills the menu from folder/Lug.idx: item caption = name, object name "PM_" + name,
// data (the tag) = position among the items, icon = the flag (magenta transparent; a
// blank flag when the .bmp cannot be read). The names of the components of the window
// that owns the menu count as taken. Earlier items are removed. Returns the number of items.
int BuildLanguageMenu(QMenu& menu, const std::filesystem::path& folder,
                      const std::function<void(QAction*)>& handler);

// The item whose object name without "PM_" equals name exactly; the last one of several.
QAction* FindLanguageItem(const QMenu& menu, const std::string& name);

// The language name and tag of an item.
std::string LanguageItemName(const QAction& item);
int LanguageItemTag(const QAction& item);

// Shows flag number flagIndex of the menu's image list in the label (18 x 13); nothing
// when the menu has no image list.
void ShowLanguageFlag(QLabel& image, const QMenu& menu, int flagIndex);

}  // namespace velliro
