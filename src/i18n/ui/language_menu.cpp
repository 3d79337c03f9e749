#include "i18n/ui/language_menu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <vector>

#include "common/ini_file.h"
#include "i18n/core/language_index.h"

namespace velliro {
namespace {

// The context menu items of the image list, taken even before the window has them.
const char* const kListMenuItems[] = {"PM_Prev",    "PM_R90",     "PM_R270",  "PM_SelAll",
                                      "PM_SelBack", "PM_SelNone", "PM_Paste", "PM_DelSel",
                                      "PM_DelAll",  "PM_Undo",    "PM_Redo",  "PM_Pro"};

QImage LoadFlag(const std::filesystem::path& file) {
  QImage source(QString::fromStdString(file.string()));
  QImage flag(kFlagWidth, kFlagHeight, QImage::Format_ARGB32);
  flag.fill(Qt::transparent);
  if (source.isNull()) return flag;
  source = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < std::min(kFlagHeight, source.height()); ++y) {
    for (int x = 0; x < std::min(kFlagWidth, source.width()); ++x) {
      const QRgb p = source.pixel(x, y);
      if ((p & 0xFFFFFF) != 0xFF00FF) flag.setPixel(x, y, p | 0xFF000000u);
    }
  }
  return flag;
}

std::vector<std::string> TakenNames(const QMenu& menu) {
  std::vector<std::string> taken(std::begin(kListMenuItems), std::end(kListMenuItems));
  QWidget* owner = menu.parentWidget() != nullptr ? menu.parentWidget()->window() : nullptr;
  if (owner == nullptr) return taken;
  taken.push_back(owner->objectName().toStdString());
  const QList<QObject*> all = owner->findChildren<QObject*>();
  for (const QObject* o : all) {
    if (!o->objectName().isEmpty()) taken.push_back(o->objectName().toStdString());
  }
  return taken;
}

}  // namespace

int BuildLanguageMenu(QMenu& menu, const std::filesystem::path& folder,
                      const std::function<void(QAction*)>& handler) {
  // Built once at start; building again starts afresh rather than doubling the items.
  menu.clear();
  delete menu.findChild<LanguageImageList*>(QString(), Qt::FindDirectChildrenOnly);
  auto* imageList = new LanguageImageList(&menu);
  int count = 0;
  for (const std::string& name : ListLanguages(folder, TakenNames(menu))) {
    const QImage flag = LoadFlag(folder / (name + ".bmp"));
    imageList->images.append(flag);
    // Each language under its own name, so that a reader of it finds it.
    const std::string own =
        IniFile::Load(folder / (name + ".isl")).Value("Language", "Name").value_or(std::string());
    auto* item = new QAction(QString::fromStdString(own.empty() ? name : own), &menu);
    item->setCheckable(true);
    item->setObjectName(QStringLiteral("PM_") + QString::fromStdString(name));
    item->setData(count);
    item->setIcon(QIcon(QPixmap::fromImage(flag)));
    // The style would show the current item by a frame around its flag; a check mark
    // is plainer to see, and the header shows the flag.
    item->setIconVisibleInMenu(false);
    if (handler)
      QObject::connect(item, &QAction::triggered, &menu, [handler, item] { handler(item); });
    menu.addAction(item);
    ++count;
  }
  return count;
}

QAction* FindLanguageItem(const QMenu& menu, const std::string& name) {
  QAction* found = nullptr;
  for (QAction* item : menu.actions()) {
    if (LanguageItemName(*item) == name) found = item;
  }
  return found;
}

std::string LanguageItemName(const QAction& item) { return item.objectName().mid(3).toStdString(); }

int LanguageItemTag(const QAction& item) { return item.data().toInt(); }

void ShowLanguageFlag(QLabel& image, const QMenu& menu, int flagIndex) {
  const auto* imageList = menu.findChild<LanguageImageList*>(QString(), Qt::FindDirectChildrenOnly);
  if (imageList == nullptr) return;
  QImage canvas(kFlagWidth, kFlagHeight, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  if (flagIndex >= 0 && flagIndex < imageList->images.size()) canvas = imageList->images[flagIndex];
  image.setPixmap(QPixmap::fromImage(canvas));
}

}  // namespace velliro
