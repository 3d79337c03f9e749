/*
 * Runs a conversion from the window. BtnConvertClick checks the list, the margin and the chosen
 * file, then starts RunConversion on a worker thread over copies of the list and the settings. The
 * worker sends progress through queued calls and collects skipped pictures under a mutex. When it
 * ends, it queues CompleteRun, which joins the thread, re-enables the controls, marks unreadable
 * entries and shows the result. Cancel only sets a flag that the progress callback returns to the
 * run.
 */
#include "layout/ui/convert_command.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <exception>
#include <filesystem>

#include "i18n/core/message_texts.h"
#include "imaging/picture_reader.h"
#include "layout/core/conversion_run.h"
#include "layout/core/output_folder.h"
#include "layout/core/output_guard.h"
#include "layout/ui/background_priority.h"
#include "layout/ui/image_list_access.h"
#include "layout/ui/page_setting_controls.h"
#include "layout/ui/size_mode.h"
#include "layout/ui/spin_edit.h"
#include "widgets/dialog_seam.h"

namespace velliro {
namespace {

QString Text(const MessageTexts& texts, const char* key) {
  return QString::fromStdString(texts.Text(key));
}

// The picture of the list that the chosen output file is, if any: writing over it would
// destroy it.
QString InputAtOutput(const ImageEntryVector& entries, const QString& fileName) {
  std::vector<std::filesystem::path> files;
  for (const ImageEntry& entry : entries.Entries()) files.push_back(entry.file);
  // FindInputAtOutput compares device and inode, so a different spelling of a listed picture's
  // path, or a link to it, is still found.
  const auto input = FindInputAtOutput(std::filesystem::path(fileName.toStdU16String()), files);
  return input ? QString::fromStdU16String(input->u16string()) : QString();
}

// A reader's reason on one line.
QString OneLine(const std::string& text) { return QString::fromStdString(text).simplified(); }

// The failure box: MS_Tip5, then where and why.
QString FailureText(const MessageTexts& texts, const QString& path, const std::string& reason) {
  QString text = Text(texts, "MS_Tip5");
  // The path and the reason each add a line only when they are present.
  if (!path.isEmpty()) text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
  if (!reason.empty()) text += QLatin1Char('\n') + OneLine(reason);
  return text;
}

}  // namespace

ConvertCommand::ConvertCommand(QWidget* window, const ConvertWidgets& widgets,
                               PageSettingControls& controls, ImageListAccess& list,
                               const MessageTexts& texts, DialogSeam& dialogs, QObject* parent)
    : QObject(parent),
      window_(window),
      w_(widgets),
      controls_(controls),
      list_(list),
      texts_(texts),
      dialogs_(dialogs) {
  if (w_.BtnCancelConvert != nullptr) {
    // The cancel button is optional, and every other use of it here is checked for null.
    connect(w_.BtnCancelConvert, &QAbstractButton::clicked, this, &ConvertCommand::Cancel);
  }
}

ConvertCommand::~ConvertCommand() {
  // Asks a running worker to stop at its next progress call, then waits for it, because the
  // thread's lambda uses this object.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool ConvertCommand::CheckMargin() const {
  const PageSettings s = controls_.ReadPageSettings();
  return velliro::CheckMargin(s.mode, s.paper_index, s.page_width, s.page_height, s.margin);
}

void ConvertCommand::SetConvertingState(bool enabled) {
  controls_.SetConverting(!enabled);
  // While a run is going, the switched widgets are disabled and the controls are told that a
  // conversion is in progress.
  for (QWidget* widget : w_.switched) widget->setEnabled(enabled);
}

void ConvertCommand::BtnConvertClick() {
  // A click while a worker is still alive is ignored, because worker_ can hold only one thread.
  if (IsRunning()) return;
  // A number still being typed counts: the header's buttons do not take the focus.
  if (auto* field = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget())) {
    // interpretText commits the typed text to the spin box's value before the settings are read.
    field->interpretText();
  }
  if (list_.Count() == 0) {
    dialogs_.ShowMessage(window_, MessageIcon::Information, Text(texts_, "MS_Info"),
                         Text(texts_, "MS_Tip4"));
    return;
  }
  if (!CheckMargin()) {
    dialogs_.ShowMessage(window_, MessageIcon::Information, Text(texts_, "MS_Info"),
                         Text(texts_, "MS_Tip8"));
    return;
  }
  const QString fileName = dialogs_.AskSaveFileName(window_, Text(texts_, "MS_SaveAs"),
                                                    QStringLiteral("Adobe PDF (*.pdf)"),
                                                    QStringLiteral("pdf"), SuggestedOutput());
  // An empty name means the save dialog was cancelled.
  if (fileName.isEmpty()) return;
  // Refused before the run, not after it: a run over many pictures takes long.
  const std::string folderProblem = OutputFolderProblem(fileName.toStdU16String());
  if (!folderProblem.empty()) {
    dialogs_.ShowMessage(window_, MessageIcon::Error, Text(texts_, "MS_Error"),
                         FailureText(texts_, QFileInfo(fileName).absolutePath(), folderProblem));
    return;
  }
  if (const QString input = InputAtOutput(list_.Snapshot(), fileName); !input.isEmpty()) {
    dialogs_.ShowMessage(window_, MessageIcon::Error, Text(texts_, "MS_Error"),
                         QDir::toNativeSeparators(fileName) + QLatin1Char('\n') +
                             QDir::toNativeSeparators(input) + QLatin1Char('\n') +
                             Text(texts_, "MS_Tip5"));
    return;
  }

  // The run works on this snapshot, so the list may change meanwhile without harm.
  const ImageEntryVector snapshot = list_.Snapshot();
  w_.ProgressBar1->setRange(0, snapshot.Count());
  w_.ProgressBar1->setValue(0);
  w_.LabelWait->setText(Text(texts_, "MS_Processing"));
  if (w_.BtnCancelConvert != nullptr) w_.BtnCancelConvert->setEnabled(true);
  w_.PanelState->show();
  w_.PanelState->raise();
  SetConvertingState(false);
  const PageSettings settings = controls_.ReadPageSettings();

  outputName_ = fileName;
  cancel_ = false;
  // The outcome stays Failure unless the worker reports otherwise.
  outcome_ = Outcome::Failure;
  total_ = snapshot.Count();
  skipped_.clear();
  failure_.clear();
  ConversionOptions options;
  options.threads = threads_;
  // This is called from the run's threads, hence the mutex. The entries are marked in the list
  // later, on the window's thread, in CompleteRun.
  options.warning = [this](const ImageEntry& entry, const std::string& reason) {
    // The report and the entry's mark name the file already.
    const std::lock_guard lock(skippedMutex_);
    skipped_.push_back({entry, ReadFailureReason(reason, entry.file)});
  };
  // This runs off the window's thread, so the bar is set through a queued call. Returning false
  // asks the run to stop. For example, finishing index 0 sets the bar to 1.
  options.progress = [this](int index, int) {
    QMetaObject::invokeMethod(
        this, [this, index] { w_.ProgressBar1->setValue(index + 1); }, Qt::QueuedConnection);
    return !cancel_.load();
  };
  const std::filesystem::path output = fileName.toStdU16String();
  // Everything is captured by value except this, so the thread must be joined before the object
  // goes away, which the destructor does.
  worker_ = std::thread([this, snapshot, settings, output, options] {
    // The run and the threads it starts yield to the window when the cores are busy.
    LowerCurrentThreadPriority();
    Outcome outcome = Outcome::Failure;
    try {
      RunConversion(snapshot, settings, output, options);
      outcome = Outcome::Success;
    } catch (const ConversionCancelled&) {
      outcome = Outcome::Cancelled;
    } catch (const std::exception& e) {
      // failure_ is read only after join, which orders this write before that read.
      failure_ = e.what();
      // An exception raised after a cancel counts as cancelled, so stopping a run shows no error
      // box.
      outcome = cancel_ ? Outcome::Cancelled : Outcome::Failure;
    } catch (...) {
      outcome = cancel_ ? Outcome::Cancelled : Outcome::Failure;
    }
    outcome_ = outcome;
    // The call is queued so that CompleteRun runs on the object's thread, where it joins this
    // worker.
    QMetaObject::invokeMethod(this, &ConvertCommand::CompleteRun, Qt::QueuedConnection);
  });
}

void ConvertCommand::Cancel() {
  cancel_ = true;
  if (w_.BtnCancelConvert != nullptr) w_.BtnCancelConvert->setEnabled(false);
}

void ConvertCommand::CancelAndWait() {
  if (!IsRunning()) return;
  Cancel();
  // CompleteRun joins the worker, so this blocks until the run reaches its next progress check and
  // ends.
  CompleteRun();
}

void ConvertCommand::CompleteRun() {
  // The worker's queued call still arrives after CancelAndWait has joined the thread, and this
  // return makes that second call do nothing.
  if (!worker_.joinable()) return;  // already completed by CancelAndWait
  worker_.join();
  // A run that succeeded stays a success even if the cancel came too late. Any other end after a
  // cancel is treated as cancelled and shows no box.
  const Outcome outcome = cancel_ && outcome_ != Outcome::Success ? Outcome::Cancelled : outcome_;
  SetConvertingState(true);
  w_.PanelState->hide();
  {
    // Broken pictures keep their mark in the list whatever became of the run.
    const std::lock_guard lock(skippedMutex_);
    for (const Skipped& s : skipped_) list_.MarkUnreadable(s.entry, s.reason);
  }
  if (outcome == Outcome::Success) {
    ReportSuccess(total_);
  } else if (outcome == Outcome::Failure) {
    dialogs_.ShowMessage(window_, MessageIcon::Error, Text(texts_, "MS_Error"),
                         FailureText(texts_, outputName_, failure_));
  }
  // Emitted for every outcome, including a cancelled run.
  emit Finished(outcome);
}

void ConvertCommand::ReportSuccess(int total) {
  // Remembered so that the next SuggestedOutput starts in this folder.
  saveFolder_ = QFileInfo(outputName_).absolutePath();
  std::vector<Skipped> skipped;
  {
    const std::lock_guard lock(skippedMutex_);
    skipped = skipped_;
  }
  const QString where = QDir::toNativeSeparators(outputName_) + QLatin1Char('\n');
  const QStringList buttons{Text(texts_, "MS_OpenPDF"), Text(texts_, "MS_ShowFolder")};
  int choice = -1;
  if (skipped.empty()) {
    choice = dialogs_.ShowReport(window_, MessageIcon::Information, Text(texts_, "MS_Info"),
                                 where + Text(texts_, "MS_Success"), QString(), buttons);
  } else {
    // Never the plain success text: the PDF lacks pictures the user asked for.
    QString text = Text(texts_, "MS_Skipped");
    // With 10 pictures and 2 skipped, %1 becomes 8 and %2 becomes 10.
    text.replace(QStringLiteral("%1"), QString::number(total - static_cast<int>(skipped.size())));
    text.replace(QStringLiteral("%2"), QString::number(total));
    QStringList lines;
    for (const Skipped& s : skipped) {
      QString line = QDir::toNativeSeparators(QString::fromStdU16String(s.entry.file.u16string()));
      // Frames counted from 0 are shown counted from 1, and only for frames after the first.
      if (s.entry.frame > 0) line += QStringLiteral(" [%1]").arg(s.entry.frame + 1);
      QString why = Text(texts_, "MS_Unreadable");
      why.replace(QStringLiteral("%1"), OneLine(s.reason));
      lines << line + QStringLiteral(": ") + why;
    }
    choice = dialogs_.ShowReport(window_, MessageIcon::Warning, Text(texts_, "MS_Info"),
                                 where + text, lines.join(QLatin1Char('\n')), buttons);
  }
  // Buttons are chosen by index: 0 opens the PDF, 1 opens its folder, and any other choice does
  // nothing.
  if (choice == 0) dialogs_.OpenWithDesktop(outputName_);
  if (choice == 1) dialogs_.OpenWithDesktop(saveFolder_);
}

QString ConvertCommand::SuggestedOutput() const {
  // Named after the folder of the first picture, as a set of scans or photos usually is.
  const QFileInfo first(QString::fromStdU16String(list_.Entry(0).file.u16string()));
  const QString name = first.absoluteDir().dirName();
  QString folder = saveFolder_;
  // A remembered folder that no longer exists falls back to the first picture's folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = first.absolutePath();
  // When there is no usable folder name, only the folder itself is suggested.
  if (name.isEmpty() || name == QLatin1String(".")) return folder;
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

}  // namespace velliro
