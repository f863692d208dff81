// A user-interface backend driven by a script, for tests: it answers modal dialogs by
// typing into edits and pressing a button, clicks Cancel on the open modeless dialog when a
// given message pump begins, and logs what the plug-in showed.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "UserInterface.h"

// What to do with the next modal dialog: type texts into edits, then press a button.
struct ModalScript {
  std::vector<std::pair<int, std::string>> typed;  // item id, text replacing the item's text
  int pressButton = 1;                             // the command sent: 1 OK, 2 Cancel
};

struct DialogRecord {
  WindowHandle handle = kNoWindow;
  int resourceId = 0;
  ModuleInstance instance = nullptr;
  WindowHandle owner = kNoWindow;
  bool modal = false;
  std::map<int, std::string> shownTexts;  // item texts as the dialog first showed them
  DialogResult result = -1;               // modal dialogs: what the procedure ended with
};

class ScriptedBackend : public UserInterfaceBackend {
 public:
  ScriptedBackend();  // installs itself
  ~ScriptedBackend() override;  // uninstalls itself

  // Script.
  void QueueModalScript(ModalScript script) { modalScripts_.push_back(std::move(script)); }
  // When pump number n (counted from 1) begins, posts a click on item 1002 (Cancel) of the
  // most recent modeless dialog that is still open.
  void ClickModelessCancelAtPump(int n) { cancelAtPump_ = n; }
  void FailModelessDialogs(bool fail) { failModeless_ = fail; }

  // Observations.
  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
  // Every call in order: "text R/I T", "progress R/I P", "pump N", "open R", "close R".
  const std::vector<std::string>& Log() const { return log_; }
  std::vector<std::string> TextsOf(int resourceId, int itemId) const;
  std::vector<long> ProgressPositionsOf(int resourceId, int itemId) const;
  std::vector<ModuleInstance> CustomControlInits() const { return customControlInits_; }
  int CommonControlInits() const { return commonControlInits_; }
  int PumpCount() const { return pumpCount_; }
  int OpenWindowCount() const;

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
  void InitCustomControls(ModuleInstance instance) override { customControlInits_.push_back(instance); }
  void InitCommonControls() override { ++commonControlInits_; }

 private:
  struct Window {
    int resourceId = 0;
    WindowHandle dialog = kNoWindow;  // for a control: its dialog
    int itemId = 0;
    DialogProc proc = nullptr;
    std::string text;
    bool open = true;
    bool modal = false;
    bool ended = false;
    DialogResult result = -1;
    std::size_t record = 0;  // index into dialogs_ for a dialog
  };

  WindowHandle MakeDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                          DialogProc proc, bool modal);
  Window* Find(WindowHandle handle);
  std::string Where(const Window& control) const;
  void PostCancelClick();

  std::map<WindowHandle, Window> windows_;
  std::map<std::pair<WindowHandle, int>, WindowHandle> items_;
  WindowHandle nextHandle_ = 0x100;
  std::vector<DialogRecord> dialogs_;
  std::deque<ModalScript> modalScripts_;
  std::deque<QueuedMessage> queue_;
  std::vector<std::string> log_;
  std::vector<ModuleInstance> customControlInits_;
  int commonControlInits_ = 0;
  int pumpCount_ = 0;
  bool inPump_ = false;
  int cancelAtPump_ = 0;
  bool failModeless_ = false;
};
