// Every shipped language at 100 % and 150 % scaling: no label, check box or button of
// the main window shows less than its whole text. Screenshots of each go to the build
// folder. The 150 % run is this program again, started with QT_SCALE_FACTOR=1.5.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/fake_dialogs.h"
#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"

using namespace velliro;

namespace {

// The language files of the source tree, whose root is two levels above the test data folder.
const QString kShipped =
    QString::fromStdString((std::filesystem::path(VELLIRO_TEST_DATA).parent_path().parent_path() /
                            "resources" / "Languages")
                               .string());

// Controls whose text does not fit, as "name: text (needs N, has M)".
QStringList Clipped(QWidget& window) {
  QStringList clipped;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Hidden and unnamed controls are skipped, since every report line names a control by its
    // object name.
    if (!w->isVisibleTo(&window) || w->objectName().isEmpty()) continue;
    QString text;
    int room = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Word-wrapping labels grow in height rather than clip, so they are not measured.
      if (label->wordWrap() || label->text().isEmpty()) continue;
      text = label->text();
      // Room is the contents width minus the margin on both sides and any positive indent. A
      // negative indent is counted as none.
      room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      text = button->text();
      // 8 pixels are held back on push buttons. Other buttons, such as check boxes, are compared
      // against their whole width.
      room = button->width() - (button->inherits("QPushButton") ? 8 : 0);
    } else {
      continue;
    }
    // The text is measured in the control's own font.
    const int needed = w->fontMetrics().horizontalAdvance(text);
    if (needed > room) {
      clipped << QStringLiteral("%1: %2 (needs %3, has %4)")
                     .arg(w->objectName(), text)
                     .arg(needed)
                     .arg(room);
    }
  }
  return clipped;
}

}  // namespace

class LabelFitTest : public QObject {
  Q_OBJECT

 private slots:
  // The Fusion style is used so that the measurements come from one known style.
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void everyLanguageFits() {
    QTemporaryDir folder;
    // The shipped files are copied into a temporary Languages folder, and the window is started on
    // that folder.
    QDir().mkpath(folder.filePath("Languages"));
    for (const QString& f : QDir(kShipped).entryList(QDir::Files)) {
      QVERIFY(QFile::copy(kShipped + "/" + f, folder.filePath("Languages/" + f)));
    }
    FakeDialogs dialogs;
    TFrmVelliro window(AppEnvironment::InFolder(folder.path()), dialogs);
    window.show();
    // The scale comes from QT_SCALE_FACTOR and is 1 when unset. At 1.5 the screenshot names end in
    // 150.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    const QString percent = QString::number(qRound(scale.toDouble() * 100));
    QStringList problems;
    for (QAction* item : window.findChild<QMenu*>("PopupMenuLanguage")->actions()) {
      item->trigger();
      // mid(3) drops the first three characters of the action's object name, and the rest is used
      // in report lines and screenshot names.
      const QString name = item->objectName().mid(3);
      for (int size : {4, 12, 13}) {  // paper, picture size and custom show other fields
        auto* combo = window.findChild<QComboBox*>("ComboBoxSize");
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // window react to the chosen size.
        combo->setCurrentIndex(size);
        emit combo->activated(size);
        for (const QString& line : Clipped(window)) problems << name + " " + line;
      }
      QDir().mkpath(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots"));
      window.Snapshot().save(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots/language_") + name +
                             "_" + percent + ".png");
    }
    // The same clipped control can show up under several sizes, so repeated lines are removed
    // before reporting.
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  }

  void everyLanguageFitsAt150Percent() {
    // The child run has QT_SCALE_FACTOR set, so there this slot skips itself instead of starting
    // yet another process.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) QSKIP("this is the 150 % run");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    // The offscreen platform lets the child run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Only the everyLanguageFits slot runs in the child, with its output forwarded, and its exit
    // code decides this test.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("everyLanguageFits")});
    // The child may take up to 300000 ms, which is five minutes.
    QVERIFY(child.waitForFinished(300000));
    QCOMPARE(child.exitCode(), 0);
  }
};

QTEST_MAIN(LabelFitTest)
#include "label_fit_uitest.moc"
