// The modeless progress dialog: the stage line, the progress bar and its Cancel button.
#include "Brantwick.h"
#include "FormatText.h"
#include "PluginGlobals.h"
#include "ResourceIds.h"

namespace {

constexpr int kStageCount = 4;

DialogResult ProgressDialogProc(WindowHandle, unsigned message, MessageParam param, MessageLong) {
  if (message == kMessageCommand && (param & 0xFFFFu) == IDC_PROGRESS_CANCEL)
    cancelRequested = true;
  return 0;
}

}  // namespace

void Brantwick::OpenProgress() {
  progressWindow =
      CreateModelessDialog(pluginInstance, IDD_PROGRESS, kNoWindow, ProgressDialogProc);
  progressBar = GetDialogItem(progressWindow, IDC_PROGRESS_BAR);
  statusText = GetDialogItem(progressWindow, IDC_STATUS_TEXT);
  ShowStage("Initializing");
  SetProgressPosition(0);
}

void Brantwick::ShowStage(const char* text) {
  SetControlText(statusText, FormatText("Stage %d/%d : %s", stage + 1, kStageCount, text).c_str());
}

// The bar keeps its default range of 0 to 100.
void Brantwick::SetProgressPosition(long percent) {
  SendControlMessage(progressBar, kMessageProgressSetPosition, static_cast<MessageParam>(percent),
                     0);
}
