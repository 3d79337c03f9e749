// The list entries and their selection, without a window.
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "imagelist/entry_slots.h"
#include "imagelist/thumb_geometry.h"
#include "imagelist/thumb_list_model.h"

using namespace velliro;

namespace {

// One-frame entries named by single letters ("A.png" ...).
void Letters(ThumbListModel& model, const std::string& letters) {
  // Frame 0 of 1, so each bottom text begins with its letter, which is what Order and Selected
  // read back.
  for (char c : letters) model.Append(MakeListEntry(std::string("/p/") + c + ".png", 0, 1));
}

// One letter per entry in list order; this is meaningful only for entries made by Letters.
QString Order(const ThumbListModel& model) {
  QString text;
  for (int i = 0; i < model.Count(); ++i) text += QChar(model.BottomText(i).front());
  return text;
}

// Letters in the order Selection returns, which is the order of selecting, not the order of the
// list.
QString Selected(const ThumbListModel& model) {
  QString text;
  for (int i : model.Selection()) text += QChar(model.BottomText(i).front());
  return text;
}

// Every entry as "path:frame@angle", in list order.
QString Describe(const ThumbListModel& model) {
  QStringList parts;
  for (int i = 0; i < model.Count(); ++i) {
    const ListEntry& e = model.At(i);
    parts << QString::fromStdString(e.path) + ":" + QString::number(e.frame) + "@" +
                 QString::number(e.angle);
  }
  return parts.join(' ');
}

// Maps 'A' to index 0; the batch makes the selections add up instead of each one replacing the
// last.
void SelectLetters(ThumbListModel& model, const QString& letters) {
  model.BeginSelectionBatch();
  for (QChar c : letters) model.Select(c.toLatin1() - 'A');
  model.EndSelectionBatch();
}

}  // namespace

class ThumbListModelTest : public QObject {
  Q_OBJECT

 private slots:
  // Bottom text is the file name followed by the zero-based frame in four digits. The tag is the
  // one-based frame times 1000, or 0 for a single frame. The caption gets a "k+1 - " prefix only
  // when the file has more than one frame. For frame 2 of 3 of b.tif that gives b.tif0002, 3000
  // and "3 - b.tif".
  void EntrySlots_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::newRow("one frame") << "/pics/a.png" << 0 << 1 << "a.png0000" << 0 << "a.png";
    QTest::newRow("first of three")
        << "/pics/b.tif" << 0 << 3 << "b.tif0000" << 1000 << "1 - b.tif";
    QTest::newRow("third of three")
        << "/pics/b.tif" << 2 << 3 << "b.tif0002" << 3000 << "3 - b.tif";
    QTest::newRow("twelfth of twelve")
        << "/g/m.gif" << 11 << 12 << "m.gif0011" << 12000 << "12 - m.gif";
    // Backslashes also end the folder part.
    QTest::newRow("windows name") << "D:\\pics\\scan.tif" << 2 << 5 << "scan.tif0002" << 3000
                                  << "3 - scan.tif";
    QTest::newRow("unicode name") << "/图片/照片.jpg" << 0 << 1 << "照片.jpg0000" << 0
                                  << "照片.jpg";
    // Texts are made from the entry, never read back, so "::" in a name is just text.
    QTest::newRow("name ending in ::2")
        << "/p/scan::2.tif" << 1 << 3 << "scan::2.tif0001" << 2000 << "2 - scan::2.tif";
    // A "::" in a folder is dropped along with the folder.
    QTest::newRow("folder holding ::") << "/a::1/b.png" << 0 << 1 << "b.png0000" << 0 << "b.png";
  }
  void EntrySlots() {
    QFETCH(QString, path);
    QFETCH(int, k);
    QFETCH(int, frames);
    QFETCH(QString, bottom);
    QFETCH(int, tag);
    QFETCH(QString, caption);
    ListEntry e = MakeListEntry(path.toStdString(), k, frames);
    QCOMPARE(QString::fromStdString(BottomTextOf(e)), bottom);
    QCOMPARE(QString::fromStdString(e.path), path);
    QCOMPARE(e.frame, k);
    QCOMPARE(TagOf(e), tag);
    QCOMPARE(QString::fromStdString(CaptionOf(e)), caption);
    // A turn changes the angle, never the caption.
    e.angle = TurnedAngle(e.angle, -90);
    // The tag's thousands stay; only the angle part turns.
    QCOMPARE(TagOf(e), RotatedTag(tag, -90));
    QCOMPARE(QString::fromStdString(CaptionOf(e)), caption);
  }

  void ReadersTakeEntriesAndEndPastTheLastOne() {
    ThumbListModel model;
    // Frame 2 of 3 at 270 degrees gives 3 * 1000 + 270 = 3270.
    model.Append(MakeListEntry("/pics/b.tif", 2, 3, 270));
    QCOMPARE(model.Tag(0), 3270);
    // The size is kept against the pair of path and frame.
    model.RecordFullSize({"/pics/b.tif", 2}, {640, 480});

    const ImageEntry e = model.Entry(0);
    QCOMPARE(QString::fromStdString(e.file.string()), QString("/pics/b.tif"));
    QCOMPARE(e.frame, 2);
    QCOMPARE(e.angle, 270);
    QCOMPARE(e.width, 640);
    QCOMPARE(e.height, 480);

    // With one entry, 1 is just past the end, 7 further out and -1 before the start; each gives
    // the empty entry, tag -1 and empty texts.
    for (int bad : {1, 7, -1}) {
      const ImageEntry end = model.Entry(bad);
      QVERIFY(end.file.empty());
      QCOMPARE(end.frame, 0);
      QCOMPARE(end.angle, 0);
      QCOMPARE(model.Tag(bad), -1);
      QVERIFY(model.BottomText(bad).empty());
      QVERIFY(model.InfoText(bad).empty());
    }
    // The size belongs to that frame of that file only.
    model.Append(MakeListEntry("/pics/b.tif", 1, 3));
    QCOMPARE(model.Entry(1).width, 0);
    // "/pics/b.tif::2" is a path of its own, not frame 2 of b.tif, so the recorded size does not
    // apply.
    model.Append(MakeListEntry("/pics/b.tif::2", 0, 1));
    QCOMPARE(model.Entry(2).width, 0);
    QCOMPARE(QString::fromStdString(model.Entry(2).file.string()), QString("/pics/b.tif::2"));

    // The snapshot does not follow later edits.
    const ImageEntryVector snapshot = model.Snapshot();
    model.Clear();
    QCOMPARE(snapshot.Count(), 3);
    QCOMPARE(snapshot.Entry(0).angle, 270);
  }

  // A tag is the frame ordinal times 1000 plus an angle kept in 0..270. A delta of -90 turns
  // clockwise, and the sum wraps mod 360 without touching the thousands, so 12270 + 90 gives
  // 12000.
  void Turning_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("result");
    QTest::newRow("clockwise from 0") << 0 << -90 << 270;
    QTest::newRow("clockwise again") << 270 << -90 << 180;
    QTest::newRow("clockwise from 90") << 90 << -90 << 0;
    QTest::newRow("counter-clockwise from 270") << 270 << 90 << 0;
    QTest::newRow("counter-clockwise from 0") << 0 << 90 << 90;
    QTest::newRow("frame ordinal kept") << 2000 << -90 << 2270;
    QTest::newRow("frame ordinal kept, wrapping up") << 12270 << 90 << 12000;
  }
  void Turning() {
    QFETCH(int, tag);
    QFETCH(int, delta);
    QTEST(RotatedTag(tag, delta), "result");
  }

  void SelectionBatchesAndCurrentEntry() {
    ThumbListModel model;
    Letters(model, "ABCDE");
    QCOMPARE(model.Current(), -1);
    // Outside a batch each Select replaces the selection, so after Select(4) only E remains.
    model.Select(2);  // outside a batch: the only one, and current
    model.Select(4);
    QCOMPARE(Selected(model), QString("E"));
    QCOMPARE(model.Current(), 4);

    SelectLetters(model, "DBA");  // kept in call order, the last current
    QCOMPARE(Selected(model), QString("DBA"));
    // A, at index 0, was selected last.
    QCOMPARE(model.Current(), 0);
    QVERIFY(model.IsSelected(3) && !model.IsSelected(4));
    model.Select(0);  // already current: nothing changes
    QCOMPARE(Selected(model), QString("DBA"));

    model.BeginSelectionBatch();
    // A batch starts from nothing, so with its only index refused it ends empty, with no current
    // entry.
    model.Select(9);  // a bad index is ignored
    model.EndSelectionBatch();
    QCOMPARE(model.SelectedCount(), 0);
    QCOMPARE(model.Current(), -1);

    model.SelectAll();
    QCOMPARE(model.SelectedCount(), 5);
    // SelectAll makes the last entry current.
    QCOMPARE(model.Current(), 4);

    SelectLetters(model, "BD");
    // B and D leave, and the selection goes with them.
    model.DeleteSelected();
    QCOMPARE(Order(model), QString("ACE"));
    QCOMPARE(model.SelectedCount(), 0);
    QVERIFY(!model.IsSelected(1));
  }

  void ToggleSelectionKeepsOrder() {
    // Toggling removes an index that is already present and appends a new one at the end, keeping
    // the others in order.
    QCOMPARE(ToggleSelection({1, 3}, 1), std::vector<int>({3}));
    QCOMPARE(ToggleSelection({1, 3}, 0), std::vector<int>({1, 3, 0}));
    QCOMPARE(ToggleSelection({}, 2), std::vector<int>({2}));
    QCOMPARE(ToggleSelection({2}, 2), std::vector<int>());
  }

  // The selected entries leave as one block in index order and go back in before the entry that
  // stood at target. For "B onto D", ABCDE without B is ACDE, and B goes in before D, giving
  // ACBDE. For "A and E onto C", the rest is BCD, and AE goes in before C, giving BAECD. A target
  // equal to the count appends the block.
  void BlockMoves_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("current");
    QTest::newRow("B onto D") << "B" << 3 << "ACBDE"
                              << "B";
    QTest::newRow("B past the end") << "B" << 5 << "ACDEB"
                                    << "B";
    QTest::newRow("B and D onto A") << "DB" << 0 << "BDACE"
                                    << "B";
    QTest::newRow("A and E onto C") << "AE" << 2 << "BAECD"
                                    << "A";
    QTest::newRow("D back to the front") << "D" << 0 << "DABCE"
                                         << "D";
  }
  void BlockMoves() {
    QFETCH(QString, selected);
    QFETCH(int, target);
    ThumbListModel model;
    Letters(model, "ABCDE");
    SelectLetters(model, selected);
    model.MoveSelected(target);
    QTEST(Order(model), "order");
    // The block stays selected, in index order, its first entry current.
    QFETCH(QString, current);
    QCOMPARE(QString(QChar(model.BottomText(model.Current()).front())), current);
    QString expected = selected;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(Selected(model), expected);
  }

  void SortingByBottomText() {
    ThumbListModel model;
    for (const char* name : {"b.png", "A.png", "img2.jpg", "a.png", "img10.jpg", "img1.jpg"}) {
      model.Append(MakeListEntry(std::string("/p/") + name, 0, 1));
    }
    // img1.jpg0000 sorts before img10.jpg0000 because '.' is lower than '0', and img10 sorts
    // before img2 because '1' is lower than '2'.
    model.SortByBottomText(true);
    const auto at = [&](int i) { return QString::fromStdString(model.BottomText(i)); };
    // A and a are equal in this order and may come either way round.
    QCOMPARE(QStringList({at(0), at(1)}).join(',').toLower(), QString("a.png0000,a.png0000"));
    QCOMPARE(at(2), QString("b.png0000"));
    // No natural number order; a prefix sorts first.
    QCOMPARE(QStringList({at(3), at(4), at(5)}),
             QStringList({"img1.jpg0000", "img10.jpg0000", "img2.jpg0000"}));
    // Descending gives img2, img10 and img1, then b, then the two a's.
    model.SortByBottomText(false);
    QCOMPARE(at(0), QString("img2.jpg0000"));
    QCOMPARE(at(3), QString("b.png0000"));

    QVERIFY(CompareBottomTexts("_x", "ax") > 0);  // '_' lies above 'A'..'Z', below 'a'
    QVERIFY(CompareBottomTexts("[", "z") > 0);    // 'z' is taken as 'Z'
    QCOMPARE(CompareBottomTexts("Abc", "aBC"), 0);
  }

  void UndoAndRedoOfEveryListOperation_data() {
    QTest::addColumn<QString>("operation");
    for (const char* op : {"add", "delete", "clear", "turn", "sort", "move"})
      QTest::newRow(op) << QString(op);
  }
  void UndoAndRedoOfEveryListOperation() {
    QFETCH(QString, operation);
    ThumbListModel model;
    // Names and folders hold "::", and frames and angles are mixed, so Describe checks that every
    // field survives Undo and Redo.
    model.Append({MakeListEntry("/p/C.png", 0, 1), MakeListEntry("/p/a::1/B.tif", 1, 2, 90),
                  MakeListEntry("/p/a::1/B.tif", 0, 2), MakeListEntry("/p/A::2.png", 0, 1, 270)});
    // Clearing the history leaves the tested operation as the only step, so one Undo empties it.
    model.History().clear();
    // D and B are at indices 3 and 1, so the selection reads [3, 1].
    SelectLetters(model, "DB");  // entries 3 and 1
    const QString before = Describe(model);
    const std::vector<int> selection_before = model.Selection();
    QSignalSpy changes(&model, &ThumbListModel::listChanged);

    if (operation == "add")
      model.Append({MakeListEntry("/q/D.png", 0, 1), MakeListEntry("/q/E.gif", 2, 3)});
    if (operation == "delete") model.DeleteSelected();
    if (operation == "clear") model.Clear();
    if (operation == "turn") model.Turn(model.Selection(), -90);
    if (operation == "sort") model.SortByBottomText(true);
    if (operation == "move") model.MoveSelected(0);
    const QString after = Describe(model);
    const std::vector<int> selection_after = model.Selection();
    QVERIFY(after != before);
    QCOMPARE(changes.count(), 1);

    for (int round = 0; round < 2; ++round) {
      QVERIFY(model.Undo());
      QCOMPARE(Describe(model), before);
      QCOMPARE(model.Selection(), selection_before);
      QVERIFY(!model.CanUndo());
      QVERIFY(model.Redo());
      QCOMPARE(Describe(model), after);
      QCOMPARE(model.Selection(), selection_after);
      QVERIFY(!model.Redo());
    }
    // The operation's one signal, plus one for each Undo and Redo over two rounds: 1 + 4 = 5.
    QCOMPARE(changes.count(), 5);
    // A new operation after an Undo drops what Redo had.
    model.Undo();
    model.Append(MakeListEntry("/q/F.png", 0, 1));
    QVERIFY(!model.CanRedo());
  }

  // Each Append is one step; only kUndoSteps are kept, so undoing stops with 120 - kUndoSteps
  // entries still present.
  void HistoryKeepsAHundredStepsOfSharedEntries() {
    ThumbListModel model;
    for (int i = 0; i < 120; ++i)
      model.Append(MakeListEntry("/p/" + std::to_string(i) + ".png", 0, 1));
    QCOMPARE(ThumbListModel::kUndoSteps >= 100, true);
    int undone = 0;
    while (model.Undo()) ++undone;
    QCOMPARE(undone, ThumbListModel::kUndoSteps);
    QCOMPARE(model.Count(), 120 - ThumbListModel::kUndoSteps);
    while (model.Redo()) {
    }
    QCOMPARE(model.Count(), 120);

    // Steps share the entries: a sort and its Undo copy no entry.
    const std::shared_ptr<const ListEntries> unsorted = model.Entries();
    model.SortByBottomText(false);
    for (int i = 0; i < model.Count(); ++i) {
      QVERIFY(std::find(unsorted->begin(), unsorted->end(), (*model.Entries())[std::size_t(i)]) !=
              unsorted->end());
    }
    model.Undo();
    QCOMPARE(model.Entries().get(), unsorted.get());
  }

  void ChangesOpenTogetherAreOneStep() {
    ThumbListModel model;
    Letters(model, "AB");
    QSignalSpy changes(&model, &ThumbListModel::listChanged);
    // Everything up to EndChange becomes one step with one listChanged.
    model.BeginChange();
    Letters(model, "CD");
    model.Turn({0}, 90);
    QVERIFY(!model.Undo());  // not while a change is open
    QCOMPARE(changes.count(), 0);
    model.EndChange();
    QCOMPARE(changes.count(), 1);
    // One Undo removes C, D and the turn together.
    model.Undo();
    QCOMPARE(Describe(model), QString("/p/A.png:0@0 /p/B.png:0@0"));
    // What leaves the list as it was is no step and no change.
    model.SortByBottomText(true);
    model.Turn({}, 90);
    SelectLetters(model, "B");
    model.MoveSelected(2);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(model.History().count(), 3);
    QVERIFY(model.CanRedo());
  }

  // Pictures smaller than the 80x80 area are centred unscaled: 40x30 sits at ((80-40)/2,
  // (80-30)/2) = (20, 25). Half pixels round to the even neighbour, so 41x33's 19.5 and 23.5 give
  // 20 and 24, and 43x31's 18.5 and 24.5 give 18 and 24. A side reaching 80, or no thumbnail yet,
  // returns the whole area for fitting.
  void SmallPicturesStaySmall_data() {
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QRect>("area");
    QTest::newRow("40 x 30 centred") << QSize(40, 30) << QRect(20, 25, 40, 30);
    QTest::newRow("halves go to the even neighbour") << QSize(41, 33) << QRect(20, 24, 41, 33);
    QTest::newRow("halves go to the even neighbour, down")
        << QSize(43, 31) << QRect(18, 24, 43, 31);
    QTest::newRow("as wide as the cell: fitted") << QSize(80, 30) << QRect(0, 0, 80, 80);
    QTest::newRow("as high as the picture area: fitted") << QSize(30, 80) << QRect(0, 0, 80, 80);
    QTest::newRow("not made yet") << QSize() << QRect(0, 0, 80, 80);
  }
  void SmallPicturesStaySmall() {
    QFETCH(QSize, thumbnail);
    QTEST(PictureArea(thumbnail), "area");
  }

  void FittingAndTurnSquare() {
    // 80x30 already fits at scale 1 and is centred at (80 - 30) / 2 = 25; 40x100 scales by 0.8 to
    // 32x80 and is centred at (80 - 32) / 2 = 24.
    QCOMPARE(FitInto(QSize(80, 30), QRect(0, 0, 80, 80)), QRect(0, 25, 80, 30));
    QCOMPARE(FitInto(QSize(40, 100), QRect(0, 0, 80, 80)), QRect(24, 0, 32, 80));
    // The square is centred on the picture, the odd pixel going left or up.
    QCOMPARE(TurnSquare(QRect(10, 20, 40, 30)), QRect(10, 15, 40, 40));
    QCOMPARE(TurnSquare(QRect(10, 20, 30, 41)), QRect(5, 20, 41, 41));
  }

  void HitTestingAndInsertionIndex() {
    const ThumbGrid grid(560, 8);  // 6 columns, 2 rows
    QCOMPARE(grid.Columns(), 6);
    const QRect first = grid.CellRect(0);
    const QRect seventh = grid.CellRect(6);
    // Rows lie one cell height plus kVertBorder apart.
    QCOMPARE(seventh.top(), first.bottom() + 1 + kVertBorder);
    QCOMPARE(grid.EntryAt(first.center()), 0);
    QCOMPARE(grid.EntryAt(seventh.center()), 6);
    QCOMPARE(grid.EntryAt(first.topLeft() - QPoint(1, 0)), -1);  // in the gap
    // EntryAt returns -1 in the gap between cells and for a cell with no entry, as index 9 is with
    // 8 entries.
    QCOMPARE(grid.EntryAt(grid.CellRect(9).center()), -1);       // past the last entry

    QCOMPARE(grid.InsertionIndexAt(grid.CellRect(3).center()), 3);
    // A point past a row's last cell gives the index after that cell: 6 for the first row. The
    // second row's would be 12, but it is capped at the count, 8.
    QCOMPARE(grid.InsertionIndexAt(QPoint(559, first.center().y())),
             6);  // right of the row: its end
    QCOMPARE(grid.InsertionIndexAt(QPoint(559, seventh.center().y())), 8);  // never past the count
    QCOMPARE(grid.InsertionIndexAt(grid.CellRect(10).center()), 8);
    QCOMPARE(grid.InsertionIndexAt(QPoint(0, 0)), 0);
    QCOMPARE(ThumbGrid(50, 3).Columns(), 1);  // narrower than a cell: still one column
  }
};

QTEST_MAIN(ThumbListModelTest)
#include "thumb_list_model_uitest.moc"
