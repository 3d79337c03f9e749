// A main window over a folder of its own, for the window tests.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <memory>

#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"
#include "fake_dialogs.h"
#include "layout/core/paper_size_table.h"
#include "layout/ui/spin_edit.h"

namespace velliro {

// The two items of the size list behind the papers.
inline constexpr int kPictureSizeItem = static_cast<int>(PaperSizeTable.size());
inline constexpr int kCustomItem = kPictureSizeItem + 1;

struct WindowFixture {
  QTemporaryDir folder;
  FakeDialogs dialogs;
  std::unique_ptr<TFrmVelliro> window;

  QString OptionsFile() const {
    return QDir(folder.path()).filePath(QStringLiteral("Options.ini"));
  }

  void WriteOptions(const QByteArray& text) {
    QFile f(OptionsFile());
    f.open(QIODevice::WriteOnly);
    f.write(text);
  }
  QByteArray ReadOptions() const {
    QFile f(OptionsFile());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

  TFrmVelliro& Open() {
    window = std::make_unique<TFrmVelliro>(AppEnvironment::InFolder(folder.path()), dialogs);
    window->show();
    return *window;
  }

  template <typename T>
  T* Get(const char* name) const {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) qFatal("no control named %s", name);
    return w;
  }
  QComboBox* Combo(const char* name) const { return Get<QComboBox>(name); }
  TSpinEdit* Spin(const char* name) const { return Get<TSpinEdit>(name); }
  TFloatSpinEdit* Margin() const { return Get<TFloatSpinEdit>("SpinEditMargin"); }
  QWidget* Widget(const char* name) const { return Get<QWidget>(name); }

  // Chooses a list item as the user does.
  void Choose(const char* combo, int index) const {
    QComboBox* box = Combo(combo);
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  // Saves what the window looks like for a reviewer.
  void SaveScreenshot(const QString& name) const {
    QCoreApplication::processEvents();  // lets the list lay out its items
    QDir().mkpath(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots"));
    window->Snapshot().save(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots/") + name + ".png");
  }
};

inline void UseProgramStyle() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace velliro
