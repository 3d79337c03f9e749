// Selecting, turning, moving, sorting, deleting and clearing on a live thumbnail view.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include "imagelist/entry_properties_dialog.h"
#include "imagelist/entry_slots.h"
#include "imagelist/fake_list_host.h"
#include "imagelist/image_list_actions.h"
#include "imagelist/thumb_view.h"

using namespace velliro;
using velliro::test::FakeListHost;

class ListOperationsTest : public QObject {
  Q_OBJECT

  FakeListHost* host = nullptr;
  // Created afresh in init() and deleted in cleanup(); the actions are parented to the view, so
  // deleting the view deletes them too.
  TThumbView* view = nullptr;
  ImageListActions* actions = nullptr;

  // Entries A.png, B.png ... in /nowhere (thumbnails unreadable, which is fine here).
  // The filling is not counted among the refreshes.
  void Fill(const QString& letters, int frames = 1) {
    // When frames is above 1, each entry uses frame 1, the second frame, so a multi-frame entry
    // differs from a single-frame one.
    std::vector<ListEntry> entries;
    for (QChar c : letters) {
      entries.push_back(MakeListEntry("/nowhere/" + QString(c).toStdString() + ".png",
                                      frames > 1 ? 1 : 0, frames));
    }
    view->Model().Append(std::move(entries));
    // Append emits listChanged, which the connection made in init() counts into host->refreshes;
    // the reset makes later counts start from zero.
    host->refreshes = 0;
  }
  // The cell's centre in viewport coordinates, which is where all clicks and drops are aimed.
  QPoint Centre(int index) const { return view->CellRectInViewport(index).center(); }
  // A point two pixels inside the viewport's bottom-right corner; it is taken as empty space and
  // is only empty while the list fills less than the last row.
  QPoint EmptySpace() const {
    return QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2);
  }
  QString Letter(int index) const {
    // Reads the first character of the caption, which Fill makes the file's letter; "-" stands for
    // index -1, for example Current() when nothing is current.
    return index < 0 ? QString("-") : QString(QChar(view->Model().BottomText(index).front()));
  }
  QString Order() const {
    QString s;
    for (int i = 0; i < view->Model().Count(); ++i) s += Letter(i);
    return s;
  }
  QString Selected() const {
    QString s;
    // Selection() keeps click order, so "B,^D,^A" reads "BDA", not "ABD".
    for (int i : view->Model().Selection()) s += Letter(i);
    return s;
  }
  // Called after every click because a right-click opens the popup menu; the open menu would
  // otherwise take the next click.
  void CloseMenu() { actions->PopupMenu1->close(); }

  // Clicks described as "B", "^D" (Ctrl), "+E" (Shift), "!C" (right button), "_" (empty space).
  void Clicks(const QString& steps) {
    // Only one prefix is read per step, and the rest of the step's text names the target.
    for (const QString& step : steps.split(',', Qt::SkipEmptyParts)) {
      Qt::KeyboardModifiers mods;
      Qt::MouseButton button = Qt::LeftButton;
      QString target = step;
      if (target.startsWith('^')) mods = Qt::ControlModifier;
      if (target.startsWith('+')) mods = Qt::ShiftModifier;
      if (target.startsWith('!')) button = Qt::RightButton;
      // Removes the prefix character; a plain "B" or "_" is left as it is.
      if (mods != Qt::NoModifier || button != Qt::LeftButton) target = target.mid(1);
      // Letters map to indexes from 'A', so "C" is index 2; "_" clicks EmptySpace().
      const QPoint at = target == "_" ? EmptySpace() : Centre(target.at(0).toLatin1() - 'A');
      QTest::mouseClick(view->viewport(), button, mods, at);
      CloseMenu();
    }
  }

 private slots:
  void init() {
    host = new FakeListHost;
    view = new TThumbView;
    view->resize(560, 346);
    actions = new ImageListActions(view, host, view);
    // Every listChanged from the model adds one to host->refreshes, which the tests use to count
    // list changes.
    connect(&view->Model(), &ThumbListModel::listChanged, view, [h = host] { ++h->refreshes; });
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
  }
  void cleanup() {
    delete view;
    delete host;
    // Clears the clipboard so that files pasted in one test cannot enable Paste in the next.
    QApplication::clipboard()->clear();
  }

  void MouseSelection_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("current");
    QTest::newRow("plain click") << "B"
                                 << "B"
                                 << "B";
    // Each Ctrl-click adds its entry to the end of the selection and makes it current.
    QTest::newRow("Ctrl toggles in selection order") << "B,^D,^A"
                                                     << "BDA"
                                                     << "A";
    QTest::newRow("Ctrl on a selected one takes it out") << "B,^D,^B"
                                                         << "D"
                                                         << "D";
    QTest::newRow("Ctrl on the only one leaves none") << "B,^B"
                                                      << ""
                                                      << "-";
    QTest::newRow("Shift range") << "C,+E"
                                 << "CDE"
                                 << "E";
    // The Shift anchor stays at C, so +A replaces C..E with A..C; the current entry stays at C.
    QTest::newRow("Shift ranges from the first selected") << "C,+E,+A"
                                                          << "ABC"
                                                          << "C";
    // The Ctrl-click moves the anchor to B, so Shift+E selects B through E.
    QTest::newRow("Shift extends from the last Ctrl-click") << "D,^B,+E"
                                                            << "BCDE"
                                                            << "E";
    QTest::newRow("Shift with nothing selected is a click") << "+C"
                                                            << "C"
                                                            << "C";
    // A plain release on a selected entry narrows the selection to that entry (see
    // PressInsideASelectionKeepsItForADrag).
    QTest::newRow("plain click inside a selection leaves that one") << "A,^B,^C,B"
                                                                    << "B"
                                                                    << "B";
    QTest::newRow("click on empty space") << "A,^B,_"
                                          << ""
                                          << "-";
    // A right-click on an unselected entry selects only that entry, so the menu acts on what is
    // under the pointer.
    QTest::newRow("right-click takes an unselected one") << "A,^B,!D"
                                                         << "D"
                                                         << "D";
    QTest::newRow("right-click on a selected one keeps") << "A,^B,!A"
                                                         << "AB"
                                                         << "B";
    QTest::newRow("right-click on empty space keeps") << "A,^B,!_"
                                                      << "AB"
                                                      << "B";
  }
  void MouseSelection() {
    Fill("ABCDE");
    QFETCH(QString, clicks);
    Clicks(clicks);
    QTEST(Selected(), "selected");
    QTEST(Letter(view->Model().Current()), "current");
  }

  void MenuStatesWhenItOpens() {
    const auto states = [&] {
      QString s;
      for (QAction* a : {actions->PM_Prev, actions->PM_R90, actions->PM_R270, actions->PM_SelAll,
                         actions->PM_SelBack, actions->PM_SelNone, actions->PM_Paste,
                         actions->PM_DelSel, actions->PM_DelAll, actions->PM_Pro}) {
        // Builds one digit per action, in the order given in the list above.
        s += a->isEnabled() ? '1' : '0';
      }
      return s;
    };
    // Items: Prev R90 R270 SelAll SelBack SelNone Paste DelSel DelAll Pro.
    QCOMPARE(states(), QString("1111111111"));  // all start enabled
    Clicks("!_");
    // Right-click on empty space clears the selection; with an empty list and a clipboard without
    // files, every item is off.
    QCOMPARE(states(), QString("0000000000"));  // empty list, text-free clipboard
    Fill("ABC");
    Clicks("!B");
    // One entry selected, so the single-entry items Prev and Pro are on; Paste stays off because
    // the clipboard has no file list.
    QCOMPARE(states(), QString("1111110111"));
    Clicks("A,^C,!_");
    // Empty space keeps A and C selected; with two selected, Prev and Pro go off.
    QCOMPARE(states(), QString("0111110110"));
    Clicks("_,!_");
    // Nothing selected: only SelAll, SelBack and DelAll stay on.
    QCOMPARE(states(), QString("0001100010"));
    actions->PM_SelAllClick();
    Clicks("!A");
    // All three are selected, so SelAll, and Prev and Pro (which need exactly one), go off.
    QCOMPARE(states(), QString("0110110110"));

    // Paste follows the clipboard: a file list enables it, text does not.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/tmp/x.png")});
    QApplication::clipboard()->setMimeData(files);
    // The states are only recomputed when this is called or when the menu opens, so the test calls
    // it directly after each clipboard change.
    actions->UpdateMenuStates();
    QVERIFY(actions->PM_Paste->isEnabled());
    QApplication::clipboard()->setText("/tmp/x.png");
    actions->UpdateMenuStates();
    QVERIFY(!actions->PM_Paste->isEnabled());
  }

  void DoubleClickPreviewsThePictureUnderThePointer() {
    Fill("ABCD");
    // Whatever the menu showed when it last opened (here: two selected, preview off).
    Clicks("A,^B,!A");
    // The double-click first selects C alone and previews it, whatever states the menu showed
    // before.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Centre(2));
    QCOMPARE(Selected(), QString("C"));
    // The fake host records each preview as a single string holding the path and the frame.
    QCOMPARE(host->previews, QStringList({QString::fromUtf8("预览|/nowhere/C.png|0")}));

    // Also on one of several selected ones, and after a right-click on empty space.
    host->previews.clear();
    Clicks("B,^A,!_");
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Centre(1));
    QCOMPARE(host->previews, QStringList({QString::fromUtf8("预览|/nowhere/B.png|0")}));
    host->previews.clear();
    // A double-click on empty space previews nothing.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, EmptySpace());
    QVERIFY(host->previews.isEmpty());
  }

  void PressInsideASelectionKeepsItForADrag() {
    Fill("ABCD");
    Clicks("A,^B,^C");
    // The press alone keeps all three selected, so a drag started from here would carry all of
    // them.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Centre(1));
    QCOMPARE(Selected(), QString("ABC"));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Centre(1));
    // A release without a drag narrows the selection to the pressed entry.
    QCOMPARE(Selected(), QString("B"));

    // After a drag the selection stays as it was.
    int drags = 0;
    // runDrag stands in for running the QDrag, so the test can count drags without a real drag
    // loop.
    view->runDrag = [&drags](QDrag&) { ++drags; };
    Clicks("A,^B,^C");
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Centre(1));
    // Moving 20 pixels with the button held goes past the drag threshold and starts the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre(1) + QPoint(20, 0)),
                     view->viewport()->mapToGlobal(QPointF(Centre(1) + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Centre(1));
    QCOMPARE(drags, 1);
    // The release after the drag does not narrow the selection as a plain click would.
    QCOMPARE(Selected(), QString("ABC"));
  }

  void SelectAllPasteAndMenuByKeyboard() {
    Fill("ABCD");
    Clicks("B");
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Selected(), QString("ABCD"));
    // Right-click on empty space turns the menu's items off, so Alt+A passing shows the key works
    // without the menu's last states.
    Clicks("B,!_");  // no stale menu state decides
    QTest::keyClick(view, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(Selected(), QString("ABCD"));

    // Paste acts on the press of V, and Shift+Insert pastes too.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/nowhere/E.png")});
    QApplication::clipboard()->setMimeData(files);
    // Paste runs on the key press, so busy_begun is already 1 before the release.
    QTest::keyPress(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(host->busy_begun, 1);
    // The release of V after Ctrl has been let go must not paste a second time.
    QTest::keyRelease(view, Qt::Key_V, Qt::NoModifier);  // Ctrl let go first
    QCOMPARE(host->busy_begun, 1);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(host->busy_begun, 2);
    // Pasting from the clipboard opens no file dialog.
    QVERIFY(host->dialog_title.isEmpty());  // no open dialog

    // Menu key and Shift+F10 open the menu at the current entry.
    for (const auto& [key, mods] :
         {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
      Clicks("C");
      QTest::keyClick(view, key, mods);
      QTRY_VERIFY(actions->PopupMenu1->isVisible());
      QVERIFY(actions->PM_Prev->isEnabled());
      const QRect cell(view->viewport()->mapToGlobal(view->CellRectInViewport(2).topLeft()),
                       view->CellRectInViewport(2).size());
      // The menu's top-left corner must lie within the current entry's cell (C, index 2), in
      // global coordinates.
      QVERIFY(cell.contains(actions->PopupMenu1->pos()));
      CloseMenu();
    }
    // The menu names the keys.
    QCOMPARE(actions->PM_SelAll->shortcut(), QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(actions->PM_Paste->shortcut(), QKeySequence(QKeySequence::Paste));
    QCOMPARE(actions->PM_DelSel->shortcut(), QKeySequence(Qt::Key_Delete));

    // Enter previews the current entry.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(host->previews, QStringList({QString::fromUtf8("预览|/nowhere/C.png|0")}));
  }

  void ShiftKeysExtendTheSelection() {
    // At this view size six cells fit in a row, so A..F are row 0 and G, H are row 1.
    Fill("ABCDEFGH");  // six to a row
    Clicks("B");
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Selected(), QString("BCD"));
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Selected(), QString("BC"));
    QCOMPARE(Letter(view->Model().Current()), QString("C"));
    QTest::keyClick(view, Qt::Key_Home, Qt::ShiftModifier);
    // Home extends from the anchor B back to A; the selection lists the anchor first, giving "BA".
    QCOMPARE(Selected(), QString("BA"));
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(Selected(), QString("BCDEFGH"));
    // Up from H (index 7) moves six back to index 1, B, so the range shrinks to the anchor alone.
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);  // H to B
    QCOMPARE(Selected(), QString("B"));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    // Down from B reaches index 7, H, and the range covers B..H again.
    QCOMPARE(Selected(), QString("BCDEFGH"));
    Clicks("+D");  // Shift+click extends from the same anchor
    QCOMPARE(Selected(), QString("BCD"));
    // A plain arrow drops the range: Left moves from current D to C and selects only C.
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(Selected(), QString("C"));
  }

  void DragInsideTheListWorksOnTheFirstTry() {
    Fill("ABCDE");
    Clicks("B");
    bool enterTaken = false;
    bool moveTaken = false;
    int marker = -1;
    QRgb markerColour = 0;
    bool hasPixmap = false;
    // What the window system sends while the button is held: an enter where the
    // pointer is (still over the dragged entry), a move, the drop.
    view->runDrag = [&](QDrag& drag) {
      // The drag must carry a pixmap, so the user sees what is being moved.
      hasPixmap = !drag.pixmap().isNull();
      QDragEnterEvent enter(Centre(1), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &enter);
      enterTaken = enter.isAccepted();
      QDragMoveEvent move(Centre(3), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &move);
      moveTaken = move.isAccepted();
      marker = view->DropMarker();
      const QImage shot = view->viewport()->grab().toImage();
      // The marker is drawn in the gap left of cell 3, half a border width from its edge; the
      // point is scaled by the device pixel ratio before it is read.
      const QPointF at(view->CellRectInViewport(3).left() - kHorizBorder / 2,
                       view->CellRectInViewport(3).center().y());
      markerColour = shot.pixel((at * shot.devicePixelRatio()).toPoint());
      QDropEvent drop(Centre(3), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &drop);
    };
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Centre(1));
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre(1) + QPoint(12, 0)),
                     view->viewport()->mapToGlobal(QPointF(Centre(1) + QPoint(12, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Centre(3));
    QVERIFY(enterTaken);
    QVERIFY(moveTaken);
    QVERIFY(hasPixmap);
    // A drop over D's cell aims at index 3, before D.
    QCOMPARE(marker, 3);
    QCOMPARE(markerColour, view->SelectionColor().rgb());
    QCOMPARE(view->DropMarker(), -1);  // gone after the drop
    // B leaves index 1 and lands before D, giving ACBDE; it stays selected.
    QCOMPARE(Order(), QString("ACBDE"));
    QCOMPARE(Selected(), QString("B"));
  }

  void DragNearAnEdgeKeepsScrolling() {
    // Forty entries make more rows than the viewport holds, so the scroll bar has room to move.
    Fill("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    Clicks("A");
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    int scrolled = 0;
    view->runDrag = [&](QDrag& drag) {
      // Four pixels above the viewport's bottom edge, which is close enough to start edge
      // scrolling.
      const QPoint low(100, view->viewport()->height() - 4);
      QDragEnterEvent enter(Centre(0), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &enter);
      QDragMoveEvent move(low, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
      QApplication::sendEvent(view->viewport(), &move);
      // No more moves: the pointer rests near the edge.
      QTest::qWait(400);
      // With no further move events, scrolling has to continue on its own for the value to pass
      // two single steps after 400 ms.
      scrolled = bar->value();
      // Leave rather than drop, so the list order must remain unchanged.
      QDragLeaveEvent leave;
      QApplication::sendEvent(view->viewport(), &leave);
    };
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Centre(0));
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre(0) + QPoint(12, 0)),
                     view->viewport()->mapToGlobal(QPointF(Centre(0) + QPoint(12, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Centre(0));
    QVERIFY2(scrolled > 2 * bar->singleStep(), qPrintable(QString::number(scrolled)));
    QCOMPARE(Order().left(3), QString("ABC"));  // nothing dropped
  }

  void InvertSelection_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("current");
    QTest::newRow("some") << "B,^D"
                          << "ACE"
                          << "E";
    // Inverting an empty selection selects everything and makes E, the last entry, current.
    QTest::newRow("none") << "_"
                          << "ABCDE"
                          << "E";
  }
  void InvertSelection() {
    Fill("ABCDE");
    QFETCH(QString, clicks);
    Clicks(clicks);
    actions->PM_SelBackClick();
    QTEST(Selected(), "selected");
    QTEST(Letter(view->Model().Current()), "current");
    // Inverting a full selection gives an empty one.
    actions->PM_SelAllClick();
    actions->PM_SelBackClick();
    QCOMPARE(Selected(), QString());
  }

  void TurningSelectedEntries() {
    Fill("A");
    Fill("B", 3);  // the second frame of a multi-frame file
    Fill("C");
    // A multi-frame entry's tag includes a part for its frame; turning changes only the part the
    // asserts show moving, so 2000 goes to 2270.
    QCOMPARE(view->Model().Tag(1), 2000);
    Clicks("B");
    actions->PM_R90->trigger();
    // One quarter turn with PM_R90 takes 0 to 270, as in the main window test.
    QCOMPARE(view->Model().Tag(1), 2270);
    Clicks("A,^C");
    actions->PM_R90->trigger();
    actions->PM_R90->trigger();
    // Two PM_R90 turns take A and C from 0 through 270 to 180.
    QCOMPARE(view->Model().Tag(0), 180);
    QCOMPARE(view->Model().Tag(2), 180);
    actions->PM_R270->trigger();
    // PM_R270 turns the other way, 180 to 270; B is not selected and keeps 2270.
    QCOMPARE(view->Model().Tag(0), 270);
    QCOMPARE(view->Model().Tag(1), 2270);
    // One refresh per turn that had a selection: B once, A and C twice and then once more, 1 + 2 +
    // 1 = 4.
    QCOMPARE(host->refreshes, 4);
    Clicks("_");
    actions->PM_R90->trigger();  // nothing selected: nothing turns, no refresh
    QCOMPARE(host->refreshes, 4);
  }

  void DeleteAndClearAsk() {
    Fill("ABCDE");
    Clicks("B,^D");
    host->answer = false;
    QTest::keyClick(view, Qt::Key_Delete);
    // The question is asked first, and the No answer leaves the order and the refresh count
    // unchanged.
    QCOMPARE(host->questions, QStringList({"Delete selected?"}));
    QCOMPARE(Order(), QString("ABCDE"));
    QCOMPARE(host->refreshes, 0);

    host->answer = true;
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(Order(), QString("ACE"));
    QCOMPARE(Selected(), QString());
    QCOMPARE(host->list_info, QString("3 pictures, Convert them."));
    QCOMPARE(host->refreshes, 1);

    QTest::keyClick(view, Qt::Key_Delete);  // nothing selected: no question
    // The two questions are the No and the Yes above; with nothing selected, Delete asks nothing
    // more.
    QCOMPARE(host->questions.size(), 2);

    host->answer = false;
    actions->PM_DelAllClick();
    QCOMPARE(host->questions.last(), QString("Clear all?"));
    QCOMPARE(Order(), QString("ACE"));
    host->answer = true;
    actions->PM_DelAllClick();
    QCOMPARE(Order(), QString());
    // Clearing counts as a single refresh, making 2 with the earlier delete.
    QCOMPARE(host->list_info, QString("0 pictures, Add some."));
    QCOMPARE(host->refreshes, 2);
    actions->PM_DelAllClick();  // empty list: no question
    // Four questions: two for Delete and two for Clear; an empty list asks nothing.
    QCOMPARE(host->questions.size(), 4);
  }

  void MovingByDragAndDrop_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("onto");  // a letter's cell, or ">" right of the last entry
    QTest::addColumn<QString>("order");
    QTest::newRow("B onto D") << "B"
                              << "D"
                              << "ACBDE";
    QTest::newRow("B past the end") << "B"
                                    << ">"
                                    << "ACDEB";
    QTest::newRow("B and D onto A") << "B,^D"
                                    << "A"
                                    << "BDACE";
  }
  void MovingByDragAndDrop() {
    Fill("ABCDE");
    QFETCH(QString, clicks);
    QFETCH(QString, onto);
    Clicks(clicks);
    // The point lies 86 pixels right of the last cell's centre, outside every cell, and the drop
    // there puts the moved entries after the last entry.
    const QPoint at = onto == ">" ? view->CellRectInViewport(4).center() + QPoint(86, 0)
                                  : Centre(onto.at(0).toLatin1() - 'A');
    // ThumbViewDragOver says whether a drop at this point would be taken; the drop is made right
    // after it.
    QVERIFY(actions->ThumbViewDragOver(at));
    actions->ThumbViewDragDrop(at);
    QTEST(Order(), "order");
    // The first entry clicked stays current after the move.
    QCOMPARE(Letter(view->Model().Current()), QString(clicks.at(0)));
    // A move, even of several entries, is a single refresh.
    QCOMPARE(host->refreshes, 1);
  }

  void DropOntoTheSelectionIsRefused() {
    Fill("ABCDE");
    Clicks("B,^C");
    // C is itself selected, so dropping the selection onto it is refused and the order stays.
    QVERIFY(!actions->ThumbViewDragOver(Centre(2)));
    actions->ThumbViewDragDrop(Centre(2));
    QCOMPARE(Order(), QString("ABCDE"));
    Clicks("_");
    // With an empty selection there is nothing to move, so the drop is refused anywhere.
    QVERIFY(!actions->ThumbViewDragOver(Centre(0)));  // nothing to move
    QCOMPARE(host->refreshes, 0);
  }

  void DragStartsOnlyAfterTenPixels() {
    Fill("ABC");
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Centre(0));
    QVERIFY(view->DragArmed());
    // A move of (5, 4) is 9 pixels by Manhattan length, one short of the threshold.
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre(0) + QPoint(5, 4)),
                     view->viewport()->mapToGlobal(QPointF(Centre(0) + QPoint(5, 4))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QVERIFY(view->DragArmed());  // 9 pixels: not yet
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Centre(0));
    // Releasing the button disarms the drag, even though it never started.
    QVERIFY(!view->DragArmed());
  }

  void SortingKeepsThePicturesSelected() {
    ThumbListModel& m = view->Model();
    for (const char* name : {"/x/b.png", "/y/A.png", "/z/c.png"})
      m.Append(MakeListEntry(name, 0, 1));
    host->refreshes = 0;
    // The captions are b, A and c, so "C" clicks index 2 (c.png) and "A" index 0 (b.png).
    Clicks("C,^A");  // c.png, then b.png (current)
    actions->BtnDescendClick();
    // Sorting is by file name without regard to case, not by folder: descending gives c, b, A even
    // though /y comes before /z.
    QCOMPARE(QString::fromStdString(m.InfoText(0)), QString("/z/c.png"));
    QCOMPARE(QString::fromStdString(m.InfoText(2)), QString("/y/A.png"));
    // The selection follows the files to their new places and keeps its order: c.png at 0, then
    // b.png at 1.
    QCOMPARE(m.Selection(), std::vector<int>({0, 1}));
    QCOMPARE(QString::fromStdString(m.InfoText(m.Current())), QString("/x/b.png"));
    actions->BtnAscendClick();
    QCOMPARE(QString::fromStdString(m.InfoText(0)), QString("/y/A.png"));
    // Ascending gives A, b, c, so c.png is now at 2 and b.png at 1, in the same selection order.
    QCOMPARE(m.Selection(), std::vector<int>({2, 1}));
    QCOMPARE(host->refreshes, 2);

    // Delete acts on the pictures that were selected, not on their old places.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(m.Count(), 1);
    QCOMPARE(QString::fromStdString(m.InfoText(0)), QString("/y/A.png"));
  }

  void UndoAndRedoByKeysAndMenu() {
    Fill("ABCDE");
    // The window must be active for the undo and redo key shortcuts to reach the view.
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    Clicks("B,^D");
    QTest::keyClick(view, Qt::Key_Delete);
    actions->BtnDescendClick();
    // Deleting B and D leaves ACE; sorting descending gives ECA.
    QCOMPARE(Order(), QString("ECA"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Order(), QString("ACE"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Order(), QString("ABCDE"));
    // The second undo brings back the deleted entries and their earlier selection.
    QCOMPARE(Selected(), QString("BD"));  // the selection comes back with the entries
    QCOMPARE(host->list_info, QString("5 pictures, Convert them."));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Order(), QString("ACE"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Order(), QString("ECA"));
    // Delete, sort, two undos and two redos each count as one refresh, giving 6.
    QCOMPARE(host->refreshes, 6);

    // The menu offers what there is to undo or redo when it opens; its items name the keys.
    Clicks("!_");
    QVERIFY(actions->PM_Undo->isEnabled());
    // Everything has been redone, so only Undo is available.
    QVERIFY(!actions->PM_Redo->isEnabled());
    QCOMPARE(actions->PM_Undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    actions->PM_Undo->trigger();
    QCOMPARE(Order(), QString("ACE"));
    Clicks("!_");
    QVERIFY(actions->PM_Redo->isEnabled());
    actions->PM_Redo->trigger();
    QCOMPARE(Order(), QString("ECA"));
    // Keys work even when the menu last showed its item disabled.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Order(), QString("ACE"));
  }

  void HintShowsTheFullPath() {
    Fill("AB");
    QTest::mouseMove(view->viewport(), Centre(1));
    QCOMPARE(view->Hint(), QString("/nowhere/B.png"));
    QTest::mouseMove(view->viewport(), EmptySpace());
    QCOMPARE(view->Hint(), QString());
  }

  void SelectionFrameIsDrawnAroundTheWholeCell() {
    Fill("AB");
    Clicks("B");
    const QImage shot = view->viewport()->grab().toImage();
    const QRect a = view->CellRectInViewport(0);
    const QRect b = view->CellRectInViewport(1);
    const QRgb frame = view->SelectionColor().rgb();
    // Left edge beside the caption strip, bottom edge under it.
    QCOMPARE(shot.pixel(b.left() - 1, b.bottom() - 5), frame);
    QCOMPARE(shot.pixel(b.center().x(), b.bottom() + 2), frame);
    QCOMPARE(shot.pixel(b.right() + 2, b.top() + 3), frame);
    QCOMPARE(shot.pixel(a.left() - 1, a.bottom() - 5), qRgb(255, 255, 255));
  }

  void KeysOpenTheDialogAndPaste() {
    Fill("A");
    host->cur_path = "/start/";
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(host->dialog_start, QString("/start/"));
    QCOMPARE(host->dialog_title, QString("Add pictures"));
    QCOMPARE(host->busy_begun, 0);  // cancelled

    // Text on the clipboard: Ctrl+V does nothing, not even an empty batch.
    QApplication::clipboard()->setText("/nowhere/B.png");
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(host->busy_begun, 0);
    QCOMPARE(view->Model().Count(), 1);
  }

  void ArrowKeysMoveTheSelection() {
    Fill("ABCDEFGH");  // six to a row
    Clicks("B,^D");
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(Selected(), QString("E"));
    QTest::keyClick(view, Qt::Key_Up);  // no row above: stays
    QCOMPARE(Selected(), QString("E"));
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Down);  // nothing below D
    QCOMPARE(Selected(), QString("D"));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(Selected(), QString("B"));
  }

  void PreviewAndPropertiesOfTheCurrentEntry() {
    Fill("A");
    // The file name contains "::", so the frame must come from the entry itself and not from the
    // path.
    view->Model().Append(MakeListEntry("/nowhere/a::1/B::2.tif", 3, 5));
    // Only Append has run, so there is no current entry and PM_PrevClick must record no preview.
    actions->PM_PrevClick();  // no current entry
    QVERIFY(host->previews.isEmpty());
    Clicks("B");
    actions->PM_PrevClick();
    // The frame is the entry's own, whatever the path holds.
    QCOMPARE(host->previews, QStringList({QString::fromUtf8("预览|/nowhere/a::1/B::2.tif|3")}));
    host->preview_fails = true;
    actions->PM_PrevClick();  // a failing preview is no failure of the list
    // The failing preview is still recorded, and the list goes on without an error.
    QCOMPARE(host->previews.size(), 2);
    actions->PM_ProClick();
    auto* dialog = view->findChild<EntryPropertiesDialog*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->Field("Path").endsWith("a::1/B::2.tif"));
    // The dialog numbers frames from 1, so frame 3 of the entry shows as 4.
    QCOMPARE(dialog->Field("Frame"), QString("4"));
    dialog->close();
  }
};

QTEST_MAIN(ListOperationsTest)
#include "list_operations_uitest.moc"
