// The user interface of the brantwick command. The options dialog is filled as if the user
// typed the command's options into its fields and pressed OK; the progress dialog is a
// progress line on standard error; an interrupt (Ctrl-C) is posted as a click on the
// progress dialog's Cancel button, which the plug-in sees at its next message pump.
#pragma once

#include <map>
#include <string>

#include "DialogBackendBase.h"
#include "ProgressLine.h"

// The dialog resources of the plug-in that this backend knows how to show.
constexpr int kOptionsDialog = 101;
constexpr int kOptionsOk = 1;
constexpr int kStartFrameField = 1004;
constexpr int kEndFrameField = 1005;
constexpr int kFrameRateField = 1006;
constexpr int kSampleRateField = 1007;
constexpr int kProgressDialog = 103;
constexpr int kProgressBar = 1001;
constexpr int kProgressCancel = 1002;
constexpr int kProgressStatus = 1003;

class TerminalBackend : public DialogBackendBase {
 public:
  // interruptPending: asked at every message pump. Installs itself; uninstalls on
  // destruction.
  TerminalBackend(ProgressLine* progress, bool (*interruptPending)());

  // Text typed into an options field before OK is pressed.
  void TypeIntoOptions(int itemId, const std::string& text) { typed_[itemId] = text; }
  // Whether the Cancel click made from an interrupt reached the dialog.
  bool CancelDelivered() const { return cancelDelivered_; }
  bool OptionsConfirmed() const { return optionsConfirmed_; }

  // UserInterfaceBackend; the rest of it is DialogBackendBase's bookkeeping.
  WindowHandle CreateModelessDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                                    DialogProc proc) override;
  DialogResult RunModalDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                              DialogProc proc) override;
  bool PeekQueuedMessage(QueuedMessage* message) override;
  void InitCustomControls(ModuleInstance) override {}
  void InitCommonControls() override {}

 private:
  // DialogBackendBase hooks: the progress dialog is drawn as the progress line.
  void DialogClosed(WindowHandle dialog, const Window& window) override;
  void ControlTextSet(const Window& control, const std::string& text) override;
  void ControlMessageSent(const Window& control, unsigned message, MessageParam param,
                          MessageLong longParam) override;
  void MessageDelivered(const QueuedMessage& message) override;

  bool IsProgressItem(const Window& control, int itemId) const;
  void PostCancelClick();

  ProgressLine* progress_;
  bool (*interruptPending_)();
  WindowHandle progressDialog_ = kNoWindow;
  std::map<int, std::string> typed_;
  bool cancelPosted_ = false;
  bool cancelDelivered_ = false;
  bool optionsConfirmed_ = false;
};
