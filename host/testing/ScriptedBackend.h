// A user-interface backend driven by a script, for tests: it answers modal dialogs by
// typing into edits and pressing a button, clicks Cancel on the open modeless dialog when a
// given message pump begins, and logs what the plug-in showed. It is the installed backend
// for as long as it lives.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DialogBackendBase.h"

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

class ScriptedBackend : public DialogBackendBase {
 public:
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
  int OpenWindowCount() const { return OpenDialogCount(); }

  // UserInterfaceBackend; the rest of it is DialogBackendBase's bookkeeping.
  WindowHandle CreateModelessDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                                    DialogProc proc) override;
  DialogResult RunModalDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                              DialogProc proc) override;
  bool PeekQueuedMessage(QueuedMessage* message) override;
  void InitCustomControls(ModuleInstance instance) override {
    customControlInits_.push_back(instance);
  }
  void InitCommonControls() override { ++commonControlInits_; }

 private:
  // DialogBackendBase hooks: everything shown is logged.
  void DialogClosed(WindowHandle dialog, const Window& window) override;
  void ControlTextSet(const Window& control, const std::string& text) override;
  void ControlMessageSent(const Window& control, unsigned message, MessageParam param,
                          MessageLong longParam) override;

  WindowHandle MakeDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                          DialogProc proc, bool modal);
  DialogRecord& RecordOf(WindowHandle dialog);
  std::string Where(const Window& control) const;
  void PostCancelClick();

  std::vector<DialogRecord> dialogs_;
  std::deque<ModalScript> modalScripts_;
  std::vector<std::string> log_;
  std::vector<ModuleInstance> customControlInits_;
  int commonControlInits_ = 0;
  int pumpCount_ = 0;
  bool inPump_ = false;
  int cancelAtPump_ = 0;
  bool failModeless_ = false;
};
