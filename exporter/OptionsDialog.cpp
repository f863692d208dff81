// The modal options dialog: frame range, frame rate and sample rate, as typed.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Brantwick.h"
#include "FormatText.h"
#include "PluginGlobals.h"
#include "ResourceIds.h"

namespace {

// The options travel into and out of the dialog procedure through these.
int optionStartFrame = 0;
int optionEndFrame = 0;
float optionFrameRate = 0.0f;
float optionSampleRate = 0.0f;

// Edits are read with a buffer of 255: at most 254 characters.
constexpr int kEditBufferCount = 255;

// atoi's rule (leading decimal number, the rest ignored, none gives 0), with values beyond
// the int range held at its ends rather than left undefined.
int ReadIntLikeAtoi(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// atof's rule, narrowed to float; values beyond the float range become infinities.
float ReadFloatLikeAtof(const char* text) {
  double value = std::atof(text);
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

void ShowOptions(WindowHandle dialog) {
  SetDialogItemText(dialog, IDC_START_FRAME, FormatText("%d", optionStartFrame).c_str());
  SetDialogItemText(dialog, IDC_END_FRAME, FormatText("%d", optionEndFrame).c_str());
  SetDialogItemText(dialog, IDC_FRAME_RATE, FormatText("%.0f", optionFrameRate).c_str());
  SetDialogItemText(dialog, IDC_SAMPLE_RATE, FormatText("%.0f", optionSampleRate).c_str());
}

void ReadOptions(WindowHandle dialog) {
  char text[kEditBufferCount];
  GetDialogItemText(dialog, IDC_START_FRAME, text, kEditBufferCount);
  optionStartFrame = ReadIntLikeAtoi(text);
  GetDialogItemText(dialog, IDC_END_FRAME, text, kEditBufferCount);
  optionEndFrame = ReadIntLikeAtoi(text);
  GetDialogItemText(dialog, IDC_FRAME_RATE, text, kEditBufferCount);
  optionFrameRate = ReadFloatLikeAtof(text);
  GetDialogItemText(dialog, IDC_SAMPLE_RATE, text, kEditBufferCount);
  optionSampleRate = ReadFloatLikeAtof(text);
}

DialogResult OptionsDialogProc(WindowHandle dialog, unsigned message, MessageParam param,
                               MessageLong) {
  if (message == kMessageInitDialog) {
    ShowOptions(dialog);
  } else if (message == kMessageCommand && (param & 0xFFFFu) == IDOK) {
    ReadOptions(dialog);
    EndModalDialog(dialog, 1);
  } else if (message == kMessageCommand && (param & 0xFFFFu) == IDCANCEL) {
    EndModalDialog(dialog, 0);
    cancelRequested = true;
  }
  return 0;
}

}  // namespace

void Brantwick::ShowOptionsDialog() {
  optionStartFrame = startFrame;
  optionEndFrame = endFrame;
  optionFrameRate = frameRate;
  optionSampleRate = sampleRate;
  RunModalDialog(pluginInstance, IDD_EXPORT_OPTIONS, kNoWindow, OptionsDialogProc);
  startFrame = optionStartFrame;
  endFrame = optionEndFrame;
  frameRate = optionFrameRate;
  sampleRate = optionSampleRate;
}
