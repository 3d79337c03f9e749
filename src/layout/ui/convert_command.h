// The convert button: checks the list and the margin, asks for the file, then runs the
// conversion on a worker thread over a snapshot of the list while the window shows
// progress and stays usable.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "layout/core/image_entry.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

namespace velliro {

class DialogSeam;
class ImageListAccess;
class MessageTexts;
class PageSettingControls;

struct ConvertWidgets {
  QWidget* PanelState = nullptr;
  QLabel* LabelWait = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QAbstractButton* BtnCancelConvert = nullptr;
  // The window's own controls disabled while converting and enabled afterwards; the
  // page-setting controls see to theirs.
  QList<QWidget*> switched;
};

class ConvertCommand : public QObject {
  Q_OBJECT

 public:
  enum class Outcome { Success, Failure, Cancelled };

  ConvertCommand(QWidget* window, const ConvertWidgets& widgets, PageSettingControls& controls,
                 ImageListAccess& list, const MessageTexts& texts, DialogSeam& dialogs,
                 QObject* parent = nullptr);
  // Cancels a running conversion and waits for it.
  ~ConvertCommand() override;

  void BtnConvertClick();
  bool CheckMargin() const;
  void SetConvertingState(bool enabled);

  bool IsRunning() const { return worker_.joinable(); }
  // Asks the run to stop before its next picture; it then writes nothing.
  void Cancel();
  // Cancels and waits; the controls are restored and no message is shown.
  void CancelAndWait();

  // The folder the last PDF was saved in; the save dialog starts there.
  const QString& SaveFolder() const { return saveFolder_; }
  void SetSaveFolder(const QString& folder) { saveFolder_ = folder; }

  // Threads for preparing pictures; 0 = one per core.
  void SetThreads(int threads) { threads_ = threads; }

 signals:
  // After the controls are restored and the message (if any) was shown.
  void Finished(velliro::ConvertCommand::Outcome outcome);

 private:
  void CompleteRun();
  QString SuggestedOutput() const;
  void ReportSuccess(int total);

  struct Skipped {
    ImageEntry entry;
    std::string reason;
  };

  QPointer<QWidget> window_;
  ConvertWidgets w_;
  PageSettingControls& controls_;
  ImageListAccess& list_;
  const MessageTexts& texts_;
  DialogSeam& dialogs_;

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  Outcome outcome_ = Outcome::Failure;  // written by the worker before it ends
  QString outputName_;
  QString saveFolder_;
  int threads_ = 0;
  int total_ = 0;
  std::mutex skippedMutex_;
  std::vector<Skipped> skipped_;  // pictures the run could not read, in list order
  std::string failure_;           // why a failed run failed; written by the worker
};

}  // namespace velliro
