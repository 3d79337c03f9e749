#include "layout/ui/convert_command.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <exception>
#include <filesystem>

#include "widgets/dialog_seam.h"
#include "i18n/core/message_texts.h"
#include "layout/core/conversion_run.h"
#include "layout/core/output_guard.h"
#include "layout/ui/background_priority.h"
#include "layout/ui/image_list_access.h"
#include "layout/ui/page_setting_controls.h"
#include "layout/ui/size_mode.h"
#include "layout/ui/spin_edit.h"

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
  const auto input = FindInputAtOutput(std::filesystem::path(fileName.toStdU16String()), files);
  return input ? QString::fromStdU16String(input->u16string()) : QString();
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
    connect(w_.BtnCancelConvert, &QAbstractButton::clicked, this, &ConvertCommand::Cancel);
  }
}

ConvertCommand::~ConvertCommand() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool ConvertCommand::CheckMargin() const {
  const PageSettings s = controls_.ReadPageSettings();
  return velliro::CheckMargin(s.mode, s.paper_index, s.page_width, s.page_height, s.margin);
}

void ConvertCommand::SetConvertingState(bool enabled) {
  if (!enabled) {
    rememberedHor_ = w_.CheckBoxHor->isEnabled();
    rememberedWidth_ = w_.SpinEditWidth->isEnabled();
    rememberedHeight_ = w_.SpinEditHeight->isEnabled();
    w_.CheckBoxHor->setEnabled(false);
    w_.SpinEditWidth->setEnabled(false);
    w_.SpinEditHeight->setEnabled(false);
  } else {
    w_.CheckBoxHor->setEnabled(rememberedHor_);
    w_.SpinEditWidth->setEnabled(rememberedWidth_);
    w_.SpinEditHeight->setEnabled(rememberedHeight_);
  }
  for (QWidget* widget : w_.switched) widget->setEnabled(enabled);
}

void ConvertCommand::BtnConvertClick() {
  if (IsRunning()) return;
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
  const QString fileName =
      dialogs_.AskSaveFileName(window_, Text(texts_, "MS_SaveAs"),
                               QStringLiteral("Adobe PDF (*.pdf)"), QStringLiteral("pdf"));
  if (fileName.isEmpty()) return;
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
  outcome_ = Outcome::Failure;
  ConversionOptions options;
  options.threads = threads_;
  options.progress = [this](int index, int) {
    QMetaObject::invokeMethod(
        this, [this, index] { w_.ProgressBar1->setValue(index + 1); }, Qt::QueuedConnection);
    return !cancel_.load();
  };
  const std::filesystem::path output = fileName.toStdU16String();
  worker_ = std::thread([this, snapshot, settings, output, options] {
    // The run and the threads it starts yield to the window when the cores are busy.
    LowerCurrentThreadPriority();
    Outcome outcome = Outcome::Failure;
    try {
      RunConversion(snapshot, settings, output, options);
      outcome = Outcome::Success;
    } catch (const ConversionCancelled&) {
      outcome = Outcome::Cancelled;
    } catch (...) {
      outcome = cancel_ ? Outcome::Cancelled : Outcome::Failure;
    }
    outcome_ = outcome;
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
  CompleteRun();
}

void ConvertCommand::CompleteRun() {
  if (!worker_.joinable()) return;  // already completed by CancelAndWait
  worker_.join();
  const Outcome outcome = cancel_ && outcome_ != Outcome::Success ? Outcome::Cancelled : outcome_;
  SetConvertingState(true);
  w_.PanelState->hide();
  if (outcome == Outcome::Success) {
    dialogs_.ShowMessage(
        window_, MessageIcon::Information, Text(texts_, "MS_Info"),
        QDir::toNativeSeparators(outputName_) + QLatin1Char('\n') + Text(texts_, "MS_Success"));
  } else if (outcome == Outcome::Failure) {
    dialogs_.ShowMessage(window_, MessageIcon::Error, Text(texts_, "MS_Error"),
                         Text(texts_, "MS_Tip5"));
  }
  emit Finished(outcome);
}

}  // namespace velliro
