// The convert button: checks the list and the margin, asks for the file, then runs the
// conversion on a worker thread over a snapshot of the list while the window shows
// progress and stays usable.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <thread>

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

  // Threads for preparing pictures; 0 = one per core.
  void SetThreads(int threads) { threads_ = threads; }

 signals:
  // After the controls are restored and the message (if any) was shown.
  void Finished(velliro::ConvertCommand::Outcome outcome);

 private:
  void CompleteRun();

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
  int threads_ = 0;
};

}  // namespace velliro
