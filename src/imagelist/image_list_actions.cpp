/*
 * Wires the thumbnail list's context menu, window-wide undo and redo keys, and the view's mouse,
 * key and drag callbacks to operations on the view's model, with the host supplying texts,
 * confirmations, dialogs and the current folder. The constructor builds the menu and registers
 * itself with the view through SetHandlers, so the view calls back the ThumbView methods below.
 * Before every popup UpdateMenuStates enables items from the current count, selection, clipboard
 * and history. Selection changes are grouped between BeginSelectionBatch and EndSelectionBatch,
 * and multi-step edits between BeginChange and EndChange so that one undo reverts them.
 */
#include "imagelist/image_list_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "imagelist/entry_properties_dialog.h"
#include "imagelist/entry_slots.h"
#include "imagelist/file_list_mime.h"
#include "imagelist/image_adding.h"
#include "imagelist/image_list_host.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumbnail_loader.h"
#include "imagelist/utf8_path.h"
#include "imaging/format_table.h"
#include "imaging/scan_folder.h"

namespace velliro {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Every menu item gets a caption, an object name matching its member and a widget-scoped shortcut.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& keys = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  // Shown in the menu; the view's key handler does the work, so the shortcut only
  // acts while the menu itself has the focus.
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  return action;
}

}  // namespace

ImageListActions::ImageListActions(TThumbView* view, ImageListHost* host, QObject* parent)
    : QObject(parent), view_(view), host_(host) {
  // Parented to the view, so Qt destroys it with the view.
  PopupMenu1 = new QMenu(view);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PM_Prev = AddItem(PopupMenu1, "PM_Prev", QStringLiteral("预览"), QKeySequence(Qt::Key_Return));
  PopupMenu1->addSeparator();
  PM_R90 = AddItem(PopupMenu1, "PM_R90", QStringLiteral("顺时针旋转90"));
  PM_R270 = AddItem(PopupMenu1, "PM_R270", QStringLiteral("逆时针旋转90"));
  // PM_R90Click reads this Tag: 0 turns by -90 degrees, any other value by +90.
  PM_R90->setProperty("Tag", 0);
  PM_R270->setProperty("Tag", 1);
  PopupMenu1->addSeparator();
  PM_SelAll = AddItem(PopupMenu1, "PM_SelAll", QStringLiteral("全部选择"), QKeySequence::SelectAll);
  PM_SelBack = AddItem(PopupMenu1, "PM_SelBack", QStringLiteral("反向选择"));
  PM_SelNone = AddItem(PopupMenu1, "PM_SelNone", QStringLiteral("全部不选"));
  PopupMenu1->addSeparator();
  PM_Paste = AddItem(PopupMenu1, "PM_Paste", QStringLiteral("粘贴"), QKeySequence::Paste);
  PopupMenu1->addSeparator();
  PM_DelSel = AddItem(PopupMenu1, "PM_DelSel", QStringLiteral("从列表中删除选择的图片"),
                      QKeySequence(Qt::Key_Delete));
  PM_DelAll = AddItem(PopupMenu1, "PM_DelAll", QStringLiteral("清空列表"));
  PopupMenu1->addSeparator();
  PM_Undo = AddItem(PopupMenu1, "PM_Undo", QStringLiteral("撤销"), QKeySequence::Undo);
  PM_Redo = AddItem(PopupMenu1, "PM_Redo", QStringLiteral("重做"), QKeySequence::Redo);
  PopupMenu1->addSeparator();
  PM_Pro = AddItem(PopupMenu1, "PM_Pro", QStringLiteral("属性"),
                   QKeySequence(Qt::AltModifier | Qt::Key_Return));

  connect(PM_Prev, &QAction::triggered, this, &ImageListActions::PM_PrevClick);
  // Both rotate items share one slot; the item passed in carries the direction.
  connect(PM_R90, &QAction::triggered, this, [this] { PM_R90Click(PM_R90); });
  connect(PM_R270, &QAction::triggered, this, [this] { PM_R90Click(PM_R270); });
  connect(PM_SelAll, &QAction::triggered, this, &ImageListActions::PM_SelAllClick);
  connect(PM_SelBack, &QAction::triggered, this, &ImageListActions::PM_SelBackClick);
  connect(PM_SelNone, &QAction::triggered, this, &ImageListActions::PM_SelNoneClick);
  connect(PM_Paste, &QAction::triggered, this, &ImageListActions::PM_PasteClick);
  connect(PM_DelSel, &QAction::triggered, this, &ImageListActions::PM_DelSelClick);
  connect(PM_DelAll, &QAction::triggered, this, &ImageListActions::PM_DelAllClick);
  connect(PM_Pro, &QAction::triggered, this, &ImageListActions::PM_ProClick);
  connect(PM_Undo, &QAction::triggered, this, &ImageListActions::PM_UndoClick);
  connect(PM_Redo, &QAction::triggered, this, &ImageListActions::PM_RedoClick);

  // The keys work anywhere in the window and whatever the menu showed last; the menu
  // items only name them. A text field takes them first for its own text.
  const auto keys = [this](const char* name, QList<QKeySequence> sequences,
                           void (ImageListActions::*slot)()) {
    // Created with the view as parent, so it is deleted with the view.
    auto* action = new QAction(view_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::WindowShortcut);
    view_->addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  UndoKeys =
      keys("UndoKeys", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &ImageListActions::PM_UndoClick);
  RedoKeys =
      keys("RedoKeys",
           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
           &ImageListActions::PM_RedoClick);
  // Copied from the window actions so the menu lists every undo and redo key.
  for (QAction* item : {PM_Undo, PM_Redo}) {
    item->setShortcuts((item == PM_Undo ? UndoKeys : RedoKeys)->shortcuts());
    item->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu, taken by UndoKeys/RedoKeys
    item->setShortcutVisibleInContextMenu(true);
  }

  // Every list change rewrites the count line under the list.
  connect(&view_->Model(), &ThumbListModel::listChanged, this, &ImageListActions::UpdateListInfo);
  view_->SetHandlers(this);
}

void ImageListActions::UpdateListInfo() { velliro::UpdateListInfo(*view_, *host_); }

// Called right before each popup, so states reflect the model and clipboard at that moment; for
// example with 3 entries all selected, Select all is off and Invert stays on.
void ImageListActions::UpdateMenuStates() {
  const ThumbListModel& model = view_->Model();
  const int count = model.Count();
  const int selected = model.SelectedCount();
  PM_Prev->setEnabled(selected == 1);
  PM_R90->setEnabled(selected >= 1);
  PM_R270->setEnabled(selected >= 1);
  PM_SelAll->setEnabled(count > 0 && selected < count);
  PM_SelBack->setEnabled(count > 0);
  PM_SelNone->setEnabled(selected >= 1);
  PM_Paste->setEnabled(!FilesOfMimeData(QApplication::clipboard()->mimeData()).isEmpty());
  PM_DelSel->setEnabled(selected >= 1);
  PM_DelAll->setEnabled(count > 0);
  PM_Pro->setEnabled(selected == 1);
  PM_Undo->setEnabled(model.CanUndo());
  PM_Redo->setEnabled(model.CanRedo());
}

// Turns one entry through a single Turn call, the same path the menu uses for a selection.
void ImageListActions::RotateEntry(int index, int delta) { view_->Model().Turn({index}, delta); }

void ImageListActions::ThumbViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                          QPoint pos, QPoint global) {
  ThumbListModel& model = view_->Model();
  const int i = view_->EntryAt(pos);
  if (button == Qt::LeftButton) {
    // -1 tells ArmDrag there is nothing to collapse on release; only a plain click inside a
    // multi-selection sets it.
    int collapse = -1;
    if (i < 0) {
      model.DeselectAll();
    } else if (modifiers & Qt::ControlModifier) {
      // The batch is given the whole toggled selection, in selection order, not just i.
      const std::vector<int> selection = ToggleSelection(model.Selection(), i);
      model.BeginSelectionBatch();
      for (int j : selection) model.Select(j);
      model.EndSelectionBatch();
      view_->SetSelectionAnchor(i);
    } else if ((modifiers & Qt::ShiftModifier) && model.SelectedCount() > 0) {
      // The range runs between the anchor and i in either direction and the anchor stays put: with
      // anchor 2, clicking 5 covers 2..5, then clicking 0 covers 0..2.
      const int a = view_->SelectionAnchor();
      model.BeginSelectionBatch();
      for (int j = std::min(a, i); j <= std::max(a, i); ++j) model.Select(j);
      model.EndSelectionBatch();
      view_->SetSelectionAnchor(a);
    } else if (!model.IsSelected(i)) {
      model.Select(i);
      view_->SetSelectionAnchor(i);
    } else if (model.SelectedCount() > 1) {
      // Kept for a drag of the whole selection; a plain click selects i on release.
      collapse = i;
    }
    view_->ArmDrag(pos, collapse);
    view_->Repaint();
  } else if (button == Qt::RightButton) {
    // A right click on an unselected entry passes only that entry to a selection batch before the
    // menu opens; on a selected entry the selection is left as it is.
    if (i >= 0 && !model.IsSelected(i)) {
      model.BeginSelectionBatch();
      model.Select(i);
      model.EndSelectionBatch();
      view_->Repaint();
    }
    UpdateMenuStates();
    PopupMenu1->popup(global);
  }
}

void ImageListActions::ThumbViewDblClick(QPoint pos) {
  // The picture under the pointer, whatever the menu showed when it last opened.
  const int i = view_->EntryAt(pos);
  if (i >= 0) PreviewEntry(i);
}

void ImageListActions::OpenMenuAtCurrent() {
  // With no current entry the menu opens near the viewport's top-left corner.
  const int current = view_->Model().Current();
  QPoint at(8, 8);
  if (current >= 0) {
    // Scrolled into view first, so the cell rectangle read next lies inside the viewport.
    view_->EnsureVisible(current);
    at = view_->CellRectInViewport(current).center();
  }
  UpdateMenuStates();
  PopupMenu1->popup(view_->viewport()->mapToGlobal(at));
}

void ImageListActions::ThumbViewKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const ThumbListModel& model = view_->Model();
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Branch order matters: Shift+Insert is tested before plain Insert and Alt+Enter before Enter,
  // and Ctrl+Enter does nothing.
  if (key == Qt::Key_Delete) {
    PM_DelSelClick();
  } else if (key == Qt::Key_Insert && shift && !ctrl) {
    PM_PasteClick();  // the older paste key
  } else if (key == Qt::Key_Insert && !shift && !ctrl && !alt) {
    BtnOpenFilesClick();
  } else if (key == Qt::Key_V && ctrl && !alt) {
    // On the press: Ctrl may well be let go before V.
    PM_PasteClick();
  } else if (key == Qt::Key_A && ctrl != alt && !shift) {
    if (model.Count() > 0 && model.SelectedCount() < model.Count()) PM_SelAllClick();
  } else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift)) {
    OpenMenuAtCurrent();
  } else if (enter && alt) {
    if (model.SelectedCount() == 1) PM_ProClick();
  } else if (enter && !ctrl) {
    if (model.Current() >= 0) PreviewEntry(model.Current());
  }
}

void ImageListActions::ThumbViewKeyUp(int, Qt::KeyboardModifiers) {}

// Refuses when nothing is selected or the insertion point falls on a selected entry; for example
// with 2 and 3 selected, dropping at 3 is refused and at 4 accepted if 4 is unselected. An index
// equal to Count, the end of the list, is accepted whenever something is selected.
bool ImageListActions::ThumbViewDragOver(QPoint pos) {
  const ThumbListModel& model = view_->Model();
  if (model.SelectedCount() == 0) return false;
  const int target = view_->InsertionIndexAt(pos);
  return target == model.Count() || !model.IsSelected(target);
}

void ImageListActions::ThumbViewDragDrop(QPoint pos) {
  // The same rule as the drag-over, applied again at the drop point.
  if (!ThumbViewDragOver(pos)) return;
  view_->Model().MoveSelected(view_->InsertionIndexAt(pos));
  view_->Repaint();  // the selection moved with the block, even where the order did not change
}

void ImageListActions::ThumbViewFilesDropped(const QStringList& paths) {
  QStringList pictures;
  for (const QString& path : paths) {
    const QByteArray utf8 = path.toUtf8();
    // Filtered by IsPictureFile before the batch starts; counting frames is left to AddFileList.
    if (IsPictureFile(
            PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))))) {
      pictures << path;
    }
  }
  AddFiles(pictures);
}

// Every add path, whether drop, paste, file choice or folder choice, ends here.
void ImageListActions::AddFiles(const QStringList& files) { AddFileList(*view_, *host_, files); }

void ImageListActions::PM_PrevClick() { PreviewEntry(view_->Model().Current()); }

void ImageListActions::PreviewEntry(int index) {
  const ThumbListModel& model = view_->Model();
  // An invalid index, such as -1 when no entry is current, shows nothing.
  if (!model.IsValid(index)) return;
  try {
    host_->ShowPicturePreview(PM_Prev->text(), Q(model.At(index).path), model.At(index).frame);
  } catch (const std::exception&) {
    // The preview shows why a picture cannot be read; nothing more to say here.
  }
}

void ImageListActions::PM_R90Click(QAction* item) {
  const int delta = item->property("Tag").toInt() == 0 ? -90 : 90;
  ThumbListModel& model = view_->Model();
  std::vector<int> turned;
  // With exactly one selected entry the current entry is turned; otherwise every selected entry is
  // turned in list order, and none when nothing is selected.
  if (model.SelectedCount() == 1) {
    turned.push_back(model.Current());
  } else {
    for (int j = 0; j < model.Count(); ++j) {
      if (model.IsSelected(j)) turned.push_back(j);
    }
  }
  model.Turn(turned, delta);
}

void ImageListActions::PM_SelAllClick() {
  view_->Model().SelectAll();
  view_->Repaint();
}

void ImageListActions::PM_SelBackClick() {
  ThumbListModel& model = view_->Model();
  std::vector<int> unselected;
  // Indexes are gathered before the batch so the loop reads the selection as it stood; the batch
  // then receives only the previously unselected ones.
  for (int j = 0; j < model.Count(); ++j) {
    if (!model.IsSelected(j)) unselected.push_back(j);
  }
  model.BeginSelectionBatch();
  for (int j : unselected) model.Select(j);
  model.EndSelectionBatch();
  view_->Repaint();
}

void ImageListActions::PM_SelNoneClick() {
  view_->Model().DeselectAll();
  view_->Repaint();
}

void ImageListActions::PM_PasteClick() {
  const QStringList files = FilesOfMimeData(QApplication::clipboard()->mimeData());
  if (!files.isEmpty()) AddFiles(files);
}

void ImageListActions::PM_DelSelClick() {
  ThumbListModel& model = view_->Model();
  // Returns before asking when nothing is selected; otherwise the host must confirm.
  if (model.SelectedCount() == 0) return;
  if (!host_->Confirm(host_->Text(QStringLiteral("MS_Tip7")),
                      host_->Text(QStringLiteral("MS_Info"))))
    return;
  model.DeleteSelected();
}

void ImageListActions::PM_DelAllClick() {
  if (view_->Model().Count() == 0) return;
  if (!host_->Confirm(host_->Text(QStringLiteral("MS_Tip6")),
                      host_->Text(QStringLiteral("MS_Info"))))
    return;
  // The whole list is emptied through the view's Clear rather than through the model.
  view_->Clear();
}

void ImageListActions::PM_ProClick() {
  const ThumbListModel& model = view_->Model();
  const int current = model.Current();
  if (current < 0) return;
  QCoreApplication::processEvents();
  const QString reason = view_->Loader().Reason(model.KeyOf(current));
  // An empty host text falls back to the dialog's own default, keeping a %1 slot for the reason.
  const QString unreadable = host_->Text(QStringLiteral("MS_Unreadable"));
  ShowEntryProperties(view_->window(), Q(model.At(current).path), model.At(current).frame, reason,
                      unreadable.isEmpty() ? QStringLiteral("cannot be read: %1") : unreadable);
}

void ImageListActions::PM_UndoClick() {
  // Repaints only when Undo returns true.
  if (view_->Model().Undo()) view_->Repaint();
}

void ImageListActions::PM_RedoClick() {
  if (view_->Model().Redo()) view_->Repaint();
}

void ImageListActions::Sort(bool ascending) {
  ThumbListModel& model = view_->Model();
  // The selection follows its pictures to their new places, in its order, with the
  // current entry last so that it stays current. The selection afterwards is part of
  // the step, so Redo shows it again.
  std::vector<const ListEntry*> chosen;
  // Pointers, not indexes, are kept because indexes change with the sort.
  for (int i : model.Selection()) {
    if (i != model.Current()) chosen.push_back(&model.At(i));
  }
  if (model.Current() >= 0) chosen.push_back(&model.At(model.Current()));
  const std::shared_ptr<const ListEntries> before = model.Entries();  // keeps them alive
  model.BeginChange();
  model.SortByBottomText(ascending);
  if (!chosen.empty()) {
    // Entries are shared, never copied, so a sorted entry is the same object as before.
    std::unordered_map<const ListEntry*, int> places;
    // Maps each entry's address to its new index; for example with selection [4, 1] and current 4,
    // chosen is [entry 1, entry 4], and if they land at 6 and 0, Select runs for 6 then 0.
    for (int j = 0; j < model.Count(); ++j) places[&model.At(j)] = j;
    model.BeginSelectionBatch();
    for (const ListEntry* entry : chosen) {
      const auto place = places.find(entry);
      if (place != places.end()) model.Select(place->second);
    }
    model.EndSelectionBatch();
  }
  model.EndChange();
  // The anchor moves to the current entry's new place, so the next Shift-click ranges from there.
  view_->SetSelectionAnchor(model.Current());
  view_->Repaint();
  if (model.Current() >= 0) view_->EnsureVisible(model.Current());
}

void ImageListActions::BtnAscendClick() { Sort(true); }
void ImageListActions::BtnDescendClick() { Sort(false); }

void ImageListActions::BtnOpenFilesClick() {
  QCoreApplication::processEvents();
  const QStringList files =
      host_->ChooseFiles(host_->CurPath(), host_->Text(QStringLiteral("MS_SelImage")));
  if (files.isEmpty()) return;
  // Remembers the folder of the first chosen file, ending in '/', for the next dialog.
  host_->SetCurPath(QFileInfo(files.first()).absolutePath() + QLatin1Char('/'));
  AddFiles(files);
}

void ImageListActions::BtnOpenFolderClick() {
  QString start = host_->CurPath();
  // A remembered path that is not an existing folder is passed on as empty.
  if (start.isEmpty() || !QFileInfo(start).isDir()) start.clear();
  const QString folder = host_->ChooseFolder(start);
  if (folder.isEmpty()) return;
  // The remembered path always ends in '/', as BtnOpenFilesClick stores it.
  host_->SetCurPath(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
  QCoreApplication::processEvents();
  const QByteArray utf8 = folder.toUtf8();
  QStringList files;
  for (const auto& path : ScanFolder(
           PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))))) {
    // Hidden files stay out, as the file dialogs hide them.
    if (path.filename().string().starts_with('.')) continue;
    files << Q(Utf8FromPath(path));
  }
  AddFiles(files);
}

}  // namespace velliro
