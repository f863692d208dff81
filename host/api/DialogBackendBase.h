// The window bookkeeping every user-interface backend needs, whatever it shows: dialogs and
// their controls under handles, control texts, the result a modal dialog ended with and the
// thread's message queue. A backend adds what it does with them (drawing, logging, answering
// dialogs from a script) through the hooks below and by making and running dialogs itself.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "UserInterface.h"

class DialogBackendBase : public UserInterfaceBackend {
 public:
  DialogBackendBase();            // installs itself
  ~DialogBackendBase() override;  // uninstalls itself when still installed
  DialogBackendBase(const DialogBackendBase&) = delete;
  DialogBackendBase& operator=(const DialogBackendBase&) = delete;

  // UserInterfaceBackend: the calls that only keep the books.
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

 protected:
  // A dialog (dialog == kNoWindow) or one of its controls.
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
  };

  // Makes a dialog in two steps so that a backend can note the new handle before the
  // dialog's procedure sees its start-up message (and starts setting texts).
  WindowHandle AddDialog(int resourceId, DialogProc proc, bool modal);
  void StartDialog(WindowHandle dialog);
  // What a person filling a modal dialog does: type into an item, press a button. Pressing
  // answers what the procedure ended the dialog with; one that never ends it would hang a
  // real modal loop, so here the answer is -1.
  void TypeIntoItem(WindowHandle dialog, int itemId, const std::string& text);
  DialogResult PressButton(WindowHandle dialog, int buttonId);
  // Queues a click on a button of the dialog, seen by the plug-in at its next message pump.
  void PostButtonClick(WindowHandle dialog, int buttonId);

  Window* Find(WindowHandle handle);
  const Window* Find(WindowHandle handle) const;
  bool IsOpenDialog(WindowHandle handle) const;
  // The texts of the dialog's items made so far, by item id.
  std::map<int, std::string> ItemTexts(WindowHandle dialog) const;
  int OpenDialogCount() const;

 private:
  // Hooks, called once the books are kept; by default they do nothing.
  virtual void DialogClosed(WindowHandle /*dialog*/, const Window& /*window*/) {}
  virtual void ControlTextSet(const Window& /*control*/, const std::string& /*text*/) {}
  virtual void ControlMessageSent(const Window& /*control*/, unsigned /*message*/,
                                  MessageParam /*param*/, MessageLong /*longParam*/) {}
  // After a dialog procedure handled a dispatched message.
  virtual void MessageDelivered(const QueuedMessage& /*message*/) {}

  std::map<WindowHandle, Window> windows_;
  std::map<std::pair<WindowHandle, int>, WindowHandle> items_;
  WindowHandle nextHandle_ = 0x100;
  std::deque<QueuedMessage> queue_;
};
