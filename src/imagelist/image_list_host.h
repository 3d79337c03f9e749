// What the image list needs of the main window around it: message texts, questions and
// dialogs (a seam, so tests answer them), the busy panel, the remembered folder and the
// count line. What follows a change of the list listens to the model's listChanged().
#pragma once

#include <QString>
#include <QStringList>

namespace velliro {

class ImageListHost {
 public:
  virtual ~ImageListHost() = default;

  // The message text of a key such as "MS_Info" or "MS_Tip7".
  virtual QString Text(const QString& key) const = 0;
  // A Yes/No question with the question icon; true for Yes.
  virtual bool Confirm(const QString& text, const QString& caption) = 0;
  // The picture files chosen in the open dialog; empty when cancelled.
  virtual QStringList ChooseFiles(const QString& start_folder, const QString& title) = 0;
  // The folder chosen in the folder dialog; empty when cancelled.
  virtual QString ChooseFolder(const QString& start_folder) = 0;

  // The folder pictures were last picked from, ending in a separator.
  virtual QString CurPath() const = 0;
  virtual void SetCurPath(const QString& folder) = 0;

  // The busy panel: shown with a text and a number of steps, disabling the buttons
  // that start adding or converting; hidden (buttons enabled) by EndBusy.
  virtual void BeginBusy(const QString& text, int total) = 0;
  virtual void SetBusyProgress(int done) = 0;
  virtual void EndBusy() = 0;

  // The line under the list.
  virtual void ShowListInfo(const QString& text) = 0;
  // The single-picture preview; may do nothing where there is none yet.
  virtual void ShowPicturePreview(const QString& caption, const QString& path, int frame) = 0;
};

}  // namespace velliro
