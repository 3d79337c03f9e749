// The program's handling of the thumbnail list: selection by mouse and keys, the
// context menu, turning, sorting, moving, deleting and adding. The window connects its
// buttons to the slots here; tests call the handlers directly.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include "imagelist/thumb_view_handlers.h"

class QAction;
class QMenu;

namespace velliro {

class ImageListHost;
class TThumbView;

class ImageListActions : public QObject, public ThumbViewHandlers {
  Q_OBJECT

 public:
  // Builds the context menu PopupMenu1 (a child of the view) and takes the view's input.
  ImageListActions(TThumbView* view, ImageListHost* host, QObject* parent = nullptr);

  TThumbView* View() const { return view_; }
  QMenu* PopupMenu1 = nullptr;
  QAction* PM_Prev = nullptr;
  QAction* PM_R90 = nullptr;
  QAction* PM_R270 = nullptr;
  QAction* PM_SelAll = nullptr;
  QAction* PM_SelBack = nullptr;
  QAction* PM_SelNone = nullptr;
  QAction* PM_Paste = nullptr;
  QAction* PM_DelSel = nullptr;
  QAction* PM_DelAll = nullptr;
  QAction* PM_Pro = nullptr;
  QAction* PM_Undo = nullptr;
  QAction* PM_Redo = nullptr;
  // Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y: window-wide keys for Undo and Redo.
  QAction* UndoKeys = nullptr;
  QAction* RedoKeys = nullptr;

  // Enables the menu items for the list as it is now; they keep the state until the
  // menu next opens.
  void UpdateMenuStates();
  // Entry turned by delta degrees (+90 counter-clockwise, -90 clockwise).
  void RotateEntry(int index, int delta);

  void ThumbViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
                          QPoint global) override;
  void ThumbViewDblClick(QPoint pos) override;
  void ThumbViewKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  void ThumbViewKeyUp(int key, Qt::KeyboardModifiers modifiers) override;
  bool ThumbViewDragOver(QPoint pos) override;
  void ThumbViewDragDrop(QPoint pos) override;
  void ThumbViewFilesDropped(const QStringList& paths) override;

  void UpdateListInfo();
  // The context menu at the current entry (or the view's corner), as the Menu key and
  // Shift+F10 open it.
  void OpenMenuAtCurrent();

 public slots:
  void PM_PrevClick();
  // item is PM_R90 (clockwise) or PM_R270 (counter-clockwise), told apart by its tag.
  void PM_R90Click(QAction* item);
  void PM_SelAllClick();
  void PM_SelBackClick();
  void PM_SelNoneClick();
  void PM_PasteClick();
  void PM_DelSelClick();
  void PM_DelAllClick();
  void PM_ProClick();
  void PM_UndoClick();
  void PM_RedoClick();
  void BtnAscendClick();
  void BtnDescendClick();
  void BtnOpenFilesClick();
  void BtnOpenFolderClick();

 private:
  void PreviewEntry(int index);
  void Sort(bool ascending);
  void AddFiles(const QStringList& files);

  TThumbView* view_;
  ImageListHost* host_;
};

}  // namespace velliro
