// The user interface of the brantwick command. The options dialog is filled as if the user
// typed the command's options into its fields and pressed OK; the progress dialog is a
// progress line on standard error; an interrupt (Ctrl-C) is posted as a click on the
// progress dialog's Cancel button, which the plug-in sees at its next message pump.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "ProgressLine.h"
#include "UserInterface.h"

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

class TerminalBackend : public UserInterfaceBackend {
 public:
  // interruptPending: asked at every message pump. Installs itself; uninstalls on
  // destruction.
  TerminalBackend(ProgressLine* progress, bool (*interruptPending)());
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Text typed into an options field before OK is pressed.
  void TypeIntoOptions(int itemId, const std::string& text) { typed_[itemId] = text; }
  // Whether the Cancel click made from an interrupt reached the dialog.
  bool CancelDelivered() const { return cancelDelivered_; }
  bool OptionsConfirmed() const { return optionsConfirmed_; }

  // UserInterfaceBackend
  WindowHandle CreateModelessDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                                    DialogProc proc) override;
  DialogResult RunModalDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                              DialogProc proc) override;
  void EndModalDialog(WindowHandle dialog, DialogResult result) override;
  void DestroyDialog(WindowHandle dialog) override;
  WindowHandle GetDialogItem(WindowHandle dialog, int itemId) override;
  void SetControlText(WindowHandle control, const std::string& text) override;
  std::string GetControlText(WindowHandle control) override;
  MessageLong SendControlMessage(WindowHandle control, unsigned message, MessageParam param,
                                 MessageLong longParam) override;
  bool PeekQueuedMessage(QueuedMessage* message) override;
  int GetQueuedMessage(QueuedMessage* message) override;
  void TranslateMessage(const QueuedMessage&) override {}
  MessageLong DispatchMessage(const QueuedMessage& message) override;
  void InitCustomControls(ModuleInstance) override {}
  void InitCommonControls() override {}

 private:
  struct Window {
    int resourceId = 0;
    WindowHandle dialog = kNoWindow;  // a control's dialog
    int itemId = 0;
    DialogProc proc = nullptr;
    std::string text;
    bool open = true;
    bool ended = false;
    DialogResult result = -1;
  };

  WindowHandle MakeDialog(int resourceId, DialogProc proc);
  Window* Find(WindowHandle handle);
  bool IsProgressItem(const Window& control, int itemId);
  void PostCancelClick();

  ProgressLine* progress_;
  bool (*interruptPending_)();
  std::map<WindowHandle, Window> windows_;
  std::map<std::pair<WindowHandle, int>, WindowHandle> items_;
  WindowHandle nextHandle_ = 0x100;
  WindowHandle progressDialog_ = kNoWindow;
  std::map<int, std::string> typed_;
  std::deque<QueuedMessage> queue_;
  bool cancelPosted_ = false;
  bool cancelDelivered_ = false;
  bool optionsConfirmed_ = false;
};
