// A main window stand-in for the image list tests: answers questions and dialogs as
// told and records what the list asked of it.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "imagelist/image_list_host.h"

namespace velliro::test {

class FakeListHost : public ImageListHost {
 public:
  QMap<QString, QString> texts{
      {"MS_Info", "Info"},       {"MS_Tip1", "Add some."},        {"MS_Tip2", "Convert them."},
      {"MS_Tip6", "Clear all?"}, {"MS_Tip7", "Delete selected?"}, {"MS_Total", "%1 pictures,"},
      {"MS_Opening", "Opening"}, {"MS_SelImage", "Add pictures"}};
  bool answer = true;
  QStringList files_to_choose;
  QString folder_to_choose;
  QString cur_path;
  bool preview_fails = false;  // the preview throws, as for a file that cannot be read

  QStringList questions;  // the texts asked, in order
  QString list_info;
  int refreshes = 0;  // the list's listChanged() announcements, when a test counts them
  int busy_begun = 0;
  int busy_ended = 0;
  int busy_total = -1;
  int busy_done = 0;
  QString busy_text;
  QString dialog_start;
  QString dialog_title;
  QStringList previews;  // "caption|path|frame"

  QString Text(const QString& key) const override { return texts.value(key); }
  bool Confirm(const QString& text, const QString&) override {
    questions << text;
    return answer;
  }
  QStringList ChooseFiles(const QString& start, const QString& title) override {
    dialog_start = start;
    dialog_title = title;
    return files_to_choose;
  }
  QString ChooseFolder(const QString& start) override {
    dialog_start = start;
    return folder_to_choose;
  }
  QString CurPath() const override { return cur_path; }
  void SetCurPath(const QString& folder) override { cur_path = folder; }
  void BeginBusy(const QString& text, int total) override {
    ++busy_begun;
    busy_text = text;
    busy_total = total;
    busy_done = 0;
  }
  void SetBusyProgress(int done) override { busy_done = done; }
  void EndBusy() override { ++busy_ended; }
  void ShowListInfo(const QString& text) override { list_info = text; }
  void ShowPicturePreview(const QString& caption, const QString& path, int frame) override {
    previews << caption + "|" + path + "|" + QString::number(frame);
    if (preview_fails) throw std::runtime_error("cannot read " + path.toStdString());
  }
};

}  // namespace velliro::test
