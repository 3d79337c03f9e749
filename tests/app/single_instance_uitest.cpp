// One copy per user: where the lock lives, two users side by side, a stale lock, and a
// later start that hands its files to the running window (a second process).
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/ui/frm_velliro.h"
#include "app/ui/program_entry.h"
#include "app/ui/single_instance_guard.h"
#include "app/ui/start_paths.h"
#include "imagelist/thumb_view_list_access.h"
#include "main_window_test_support.h"

using namespace velliro;

namespace {

// A user id other than the caller's, used only as the owner of folders made for another user;
// chown to it needs root.
constexpr unsigned kOtherUser = 4242;

// The effective user id, which is the id that ChooseRuntimeFolder is asked about for this user.
unsigned Me() { return static_cast<unsigned>(geteuid()); }

// Returns only the permission bits (the 0777 mask drops the file type and the set-id bits), or -1
// when stat fails, so a missing folder fails a comparison with 0700 instead of passing by chance.
int ModeOf(const QString& path) {
  struct stat info {};
  if (stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 0777);
}

// An 8 by 6 picture is enough for the list to count an entry; a failed save is recorded by
// QVERIFY, which returns only from this helper.
void MakePicture(const QString& path) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QVERIFY(picture.save(path));
}

// RunVelliro shows its main window as a top-level widget; this finds it by type and gives null
// when none is shown yet.
TFrmVelliro* RunningWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<TFrmVelliro*>(w)) return window;
  }
  return nullptr;
}

// The defaults, code -1 and no output, are what a timed-out child yields, so any check on them
// fails.
struct ChildResult {
  int code = -1;
  QByteArray out;
};

// A later start in a process of its own; this process's events run meanwhile, so the
// running window can answer it.
ChildResult StartAgain(const QString& lockFile, const QStringList& paths) {
  QProcess child;
  QEventLoop loop;
  // The loop ends either when the child finishes or after 20 seconds, whichever comes first, so a
  // child that never returns cannot hang the test.
  QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  // The child is this same test binary; main sees --start-again and runs RunVelliro with the lock
  // file in argv[2] and the paths after it.
  child.start(QCoreApplication::applicationFilePath(),
              QStringList{QStringLiteral("--start-again"), lockFile} + paths);
  loop.exec();
  // Still running here means the timer ended the loop: the child is killed and waited for, and the
  // default result is returned.
  if (child.state() != QProcess::NotRunning) {
    child.kill();
    child.waitForFinished();
    return {};
  }
  // Only standard output is read, because main's child branch prints each collected message there.
  return {child.exitCode(), child.readAllStandardOutput()};
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test.
  void initTestCase() { UseProgramStyle(); }

  // A private folder owned by the caller is accepted as the runtime folder and returned unchanged.
  void RuntimeFolderChoice() {
    QTemporaryDir xdg, temp, cache;
    QVERIFY(QFile::setPermissions(xdg.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(ChooseRuntimeFolder(xdg.path(), temp.path(), cache.path(), Me()), xdg.path());

    // Not usable as the runtime folder: relative, missing, open to others, someone else's.
    const QString own = temp.filePath(QStringLiteral("velliro-%1").arg(Me()));
    // Each refused case falls back to temp/velliro-<uid>; the first refusal also creates that
    // folder.
    QCOMPARE(ChooseRuntimeFolder(QStringLiteral("run/user"), temp.path(), cache.path(), Me()), own);
    QCOMPARE(ChooseRuntimeFolder(xdg.filePath(QStringLiteral("gone")), temp.path(), cache.path(), Me()), own);
    // Read and search for others gives mode 0705, which counts as open to others.
    QVERIFY(QFile::setPermissions(xdg.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    QCOMPARE(ChooseRuntimeFolder(xdg.path(), temp.path(), cache.path(), Me()), own);
    // The fallback folder is made with mode 0700.
    QCOMPARE(ModeOf(own), 0700);

    // The fallback made private again when it was opened up.
    QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup));
    // An empty runtime path goes straight to the fallback, and the 0750 set just above is reset to
    // 0700.
    QCOMPARE(ChooseRuntimeFolder(QString(), temp.path(), cache.path(), Me()), own);
    QCOMPARE(ModeOf(own), 0700);

    // A symbolic link in its place is not followed.
    QTemporaryDir elsewhere;
    // The link uses the uid one above the caller's so its name differs from the real folder; the
    // link is refused and no folder is offered at all.
    const QString linked = temp.filePath(QStringLiteral("velliro-%1").arg(Me() + 1));
    QVERIFY(QFile::link(elsewhere.path(), linked));
    QCOMPARE(ChooseRuntimeFolder(QString(), temp.path(), cache.path(), Me() + 1), QString());
  }

  void TwoUsersDoNotShareALock() {
    // QSKIP ends this test without failing it.
    if (Me() != 0) QSKIP("giving a folder to another user needs root");
    QTemporaryDir temp, cache;
    // The other user's folder, made by that user.
    const QString theirs = temp.filePath(QStringLiteral("velliro-%1").arg(kOtherUser));
    QVERIFY(QDir().mkdir(theirs));
    QVERIFY(chown(QFile::encodeName(theirs).constData(), kOtherUser, kOtherUser) == 0);
    QVERIFY(QFile::setPermissions(theirs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Asked for the other uid, the folder that this uid owns at mode 0700 is chosen.
    QCOMPARE(ChooseRuntimeFolder(QString(), temp.path(), cache.path(), kOtherUser), theirs);

    // The same temp folder gives this user a different folder, so the two lock files differ and
    // both guards can take their locks at once.
    const QString mine = ChooseRuntimeFolder(QString(), temp.path(), cache.path(), Me());
    QVERIFY(!mine.isEmpty());
    QVERIFY(mine != theirs);
    SingleInstanceGuard other(QDir(theirs).filePath(QStringLiteral("QUORVAN_Velliro.lock")));
    QVERIFY(other.TryAcquire());
    SingleInstanceGuard me(QDir(mine).filePath(QStringLiteral("QUORVAN_Velliro.lock")));
    QVERIFY(me.TryAcquire());

    // A folder of this user's name that another user made first is not used.
    QTemporaryDir temp2;
    // The name matches the caller's uid but the owner does not, so the choice falls through to a
    // velliro folder inside the cache folder.
    const QString squatted = temp2.filePath(QStringLiteral("velliro-%1").arg(Me()));
    QVERIFY(QDir().mkdir(squatted));
    QVERIFY(chown(QFile::encodeName(squatted).constData(), kOtherUser, kOtherUser) == 0);
    QCOMPARE(ChooseRuntimeFolder(QString(), temp2.path(), cache.path(), Me()),
             cache.filePath(QStringLiteral("velliro")));
  }

  void StaleLockAndSocketAreTakenOver() {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("QUORVAN_Velliro.lock"));
    {
      // What a copy of this user that died leaves behind.
      QFile stale(lock);
      // These contents mimic the lock file of a copy of this program on this host that exited
      // without cleaning up.
      QVERIFY(stale.open(QIODevice::WriteOnly));
      stale.write("2147480000\nvelliro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
      // A plain file where the socket would be, left over in the same way.
      QFile socket(SingleInstanceGuard::SocketPath(lock));
      QVERIFY(socket.open(QIODevice::WriteOnly));
    }
    // Both the lock and the listening socket must be taken despite the leftovers, so the guard has
    // to replace the file at the socket path.
    SingleInstanceGuard guard(lock);
    QVERIFY(guard.TryAcquire());
    QVERIFY(guard.Listen());

    // A second guard on the same lock in this process must see it held by a live copy and must not
    // be able to listen on the same socket.
    SingleInstanceGuard second(lock);
    QVERIFY(!second.TryAcquire());
    QVERIFY(second.HeldByAnotherCopy());
    QVERIFY(!second.Listen());
  }

  void ArgumentsBecomeAbsolutePaths() {
    // Worked through the list: a.png resolves against /home/u; -style=x is dropped as an option;
    // the file URL loses its scheme and %20 becomes a space; sub/../e collapses to /home/u/e; --
    // ends the options, so -f.png is kept as a relative path.
    const QStringList paths = StartPathsFromArguments(
        {QStringLiteral("a.png"), QStringLiteral("-style=x"), QStringLiteral("/p/b.jpg"),
         QStringLiteral("file:///p/c%20d.tif"), QStringLiteral("sub/../e"), QStringLiteral("--"),
         QStringLiteral("-f.png")},
        QStringLiteral("/home/u"));
    QCOMPARE(paths, (QStringList{QStringLiteral("/home/u/a.png"), QStringLiteral("/p/b.jpg"),
                                 QStringLiteral("/p/c d.tif"), QStringLiteral("/home/u/e"),
                                 QStringLiteral("/home/u/-f.png")}));
  }

  // The first start takes its files; later starts bring the window forward and hand
  // theirs over, a folder as the Open folder button takes it.
  void LaterStartsReachTheRunningWindow() {
    // The folder "more" holds two pictures, a text file and a subfolder with a picture of its own;
    // the expected count of 4 shows the subfolder and the text file are skipped.
    QTemporaryDir runtime, pictures, appDir;
    MakePicture(pictures.filePath(QStringLiteral("first.png")));
    QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("more")));
    QVERIFY(QDir(pictures.filePath(QStringLiteral("more"))).mkdir(QStringLiteral("deeper")));
    MakePicture(pictures.filePath(QStringLiteral("more/b.png")));
    MakePicture(pictures.filePath(QStringLiteral("more/a.jpg")));
    MakePicture(pictures.filePath(QStringLiteral("more/deeper/c.png")));
    MakePicture(pictures.filePath(QStringLiteral("loose.bmp")));
    QFile note(pictures.filePath(QStringLiteral("more/notes.txt")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    const QString lock = runtime.filePath(QStringLiteral("QUORVAN_Velliro.lock"));

    // The -1 and false values stay if the lambda returns early, so the checks after RunVelliro
    // fail.
    int countAtStart = -1, countAfterRaise = -1, countAfterFiles = -1;
    bool wasMinimized = false, restored = false;
    ChildResult plain, withFiles;
    QStringList names;
    // The lambda runs once RunVelliro's event loop is running; RunVelliro blocks until the window
    // closes, so results are kept in captured variables and checked afterwards.
    QTimer::singleShot(0, [&] {
      TFrmVelliro* window = RunningWindow();
      // Whatever fails below, the window closes so that the first start returns.
      const auto end = qScopeGuard([window] {
        if (window != nullptr) window->close();
        QCoreApplication::quit();
      });
      // Returning still runs the scope guard, which quits the application so RunVelliro returns.
      if (window == nullptr) return;
      ThumbViewListAccess& list = window->ImageList();
      // The window loads first.png in the background, so this waits up to 10 seconds for the
      // single entry.
      QTRY_COMPARE_WITH_TIMEOUT(list.Count(), 1, 10000);
      countAtStart = list.Count();
      // Minimizing first lets the test see a later start restore the window.
      window->showMinimized();
      QTRY_VERIFY(window->isMinimized());
      wasMinimized = true;

      // A later start with no files only raises the window; the count must stay at 1.
      plain = StartAgain(lock, {});
      QTRY_VERIFY_WITH_TIMEOUT(!window->isMinimized(), 5000);
      restored = true;
      countAfterRaise = list.Count();

      withFiles = StartAgain(lock, {pictures.filePath(QStringLiteral("more")),
                                    pictures.filePath(QStringLiteral("loose.bmp"))});
      // A waiting comparison, because the handed-over files load after the child has already
      // exited.
      QTRY_COMPARE_WITH_TIMEOUT(list.Count(), 4, 10000);
      countAfterFiles = list.Count();
      for (int i = 0; i < list.Count(); ++i) {
        // The entry names are taken from each entry's std::filesystem path.
        names << QString::fromStdString(list.Entry(i).file.filename().string());
      }
    });
    // FakeDialogs keeps messages instead of showing them; the first start must collect none.
    FakeDialogs dialogs;
    // QCoreApplication::instance returns the base type, and RunVelliro takes a QApplication.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The first start passes first.png and the lock file used by both children.
    QCOMPARE(RunVelliro(*app, dialogs, AppEnvironment::InFolder(appDir.path()), lock,
                        {pictures.filePath(QStringLiteral("first.png"))}),
             0);
    QCOMPARE(countAtStart, 1);
    QVERIFY(wasMinimized);
    QVERIFY(restored);
    QCOMPARE(plain.code, 0);
    // Only a later start with no files reports that the program is already running; the start with
    // files prints nothing.
    QCOMPARE(plain.out, QByteArray("message: The software is already running!\n"));
    QCOMPARE(countAfterRaise, 1);
    QCOMPARE(withFiles.code, 0);
    QCOMPARE(withFiles.out, QByteArray());  // handed over without a word
    QCOMPARE(countAfterFiles, 4);
    // Expected order: loose.bmp comes before the folder's pictures although it was passed after
    // the folder, and the folder's pictures come by name, a.jpg before b.png.
    QCOMPARE(names, (QStringList{QStringLiteral("first.png"), QStringLiteral("loose.bmp"),
                                 QStringLiteral("a.jpg"), QStringLiteral("b.png")}));
    QVERIFY(dialogs.messages.empty());
    // The lock and the socket are gone with the window.
    QVERIFY(!QFile::exists(SingleInstanceGuard::SocketPath(lock)));
  }

  // A lock that is held while no socket is listening stands for a copy that is hung.
  void NobodyAnswersTheHandOver() {
    QTemporaryDir runtime;
    const QString lock = runtime.filePath(QStringLiteral("QUORVAN_Velliro.lock"));
    SingleInstanceGuard holder(lock);
    QVERIFY(holder.TryAcquire());  // holds the lock but listens nowhere: a hung copy
    // This process runs no window, so nothing answers the child; the child has to give up on its
    // own within the 20 seconds that StartAgain allows.
    const ChildResult result = StartAgain(lock, {QStringLiteral("/nowhere/x.png")});
    // A failed hand-over exits with 1 and still prints the already-running message.
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QByteArray("message: The software is already running!\n"));
  }
};

// The same binary is either the test runner or, when run with --start-again, a later start for
// StartAgain.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Requiring at least three arguments makes sure argv[2], the lock file, is present.
  if (argc >= 3 && qstrcmp(argv[1], "--start-again") == 0) {
    FakeDialogs dialogs;
    // The child uses an empty application folder of its own, so it shares nothing with the parent
    // except the lock file.
    QTemporaryDir appDir;
    QStringList paths;
    // Every argument after the lock file is a path to hand over.
    for (int i = 3; i < argc; ++i) paths << QString::fromLocal8Bit(argv[i]);
    const int code = RunVelliro(app, dialogs, AppEnvironment::InFolder(appDir.path()),
                                QString::fromLocal8Bit(argv[2]), paths);
    // The "message: " prefix and newline match the output that the parent compares.
    for (const ShownMessage& m : dialogs.messages) std::printf("message: %s\n", qPrintable(m.text));
    return code;
  }
  // Any other start runs the Qt test cases with the command-line options QTest understands.
  SingleInstanceTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "single_instance_uitest.moc"
