// The user-interface layer a plug-in calls: dialogs made from resource ids with a dialog
// procedure, control texts, messages to controls and the thread's message queue. Every call
// forwards to the backend the host installed; with none installed, calls do nothing and
// dialogs cannot be created.
#pragma once

#include <cstdint>
#include <string>

using WindowHandle = std::uintptr_t;  // 0: none
constexpr WindowHandle kNoWindow = 0;
using ModuleInstance = void*;

using MessageParam = std::uintptr_t;
using MessageLong = std::intptr_t;
using DialogResult = std::intptr_t;

// Called with each message of a dialog; answers 0 when the message was not handled.
using DialogProc = DialogResult (*)(WindowHandle dialog, unsigned message, MessageParam param,
                                    MessageLong longParam);

constexpr unsigned kMessageInitDialog = 0x0110;
constexpr unsigned kMessageCommand = 0x0111;  // low word of param: the control id
constexpr unsigned kMessageProgressSetPosition = 0x0402;

struct QueuedMessage {
  WindowHandle window = kNoWindow;
  unsigned message = 0;
  MessageParam param = 0;
  MessageLong longParam = 0;
};

// Dialogs.
WindowHandle CreateModelessDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                                  DialogProc proc);
// Runs the dialog until its procedure calls EndModalDialog; answers that result, or -1 when
// the dialog could not be made.
DialogResult RunModalDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                            DialogProc proc);
void EndModalDialog(WindowHandle dialog, DialogResult result);
void DestroyDialog(WindowHandle dialog);

// Controls.
WindowHandle GetDialogItem(WindowHandle dialog, int itemId);
void SetControlText(WindowHandle control, const char* text);
void SetDialogItemText(WindowHandle dialog, int itemId, const char* text);
// Copies at most count - 1 characters of the item's text and a terminating zero into buffer;
// answers the number of characters copied. A count of 0 or less copies nothing.
int GetDialogItemText(WindowHandle dialog, int itemId, char* buffer, int count);
MessageLong SendControlMessage(WindowHandle control, unsigned message, MessageParam param,
                               MessageLong longParam);

// The thread's message queue.
bool PeekQueuedMessage(QueuedMessage* message);  // looks without removing
int GetMessageA(QueuedMessage* message);         // removes; >0 got one, 0 quit, -1 none/error
void TranslateMessage(const QueuedMessage* message);
MessageLong DispatchMessageA(const QueuedMessage* message);

// Control libraries a plug-in initialises once.
void InitCustomControls(ModuleInstance instance);
void InitCommonControls();

// The host's side of the layer.
class UserInterfaceBackend {
 public:
  virtual ~UserInterfaceBackend();
  virtual WindowHandle CreateModelessDialog(ModuleInstance instance, int resourceId,
                                            WindowHandle owner, DialogProc proc) = 0;
  virtual DialogResult RunModalDialog(ModuleInstance instance, int resourceId, WindowHandle owner,
                                      DialogProc proc) = 0;
  virtual void EndModalDialog(WindowHandle dialog, DialogResult result) = 0;
  virtual void DestroyDialog(WindowHandle dialog) = 0;
  virtual WindowHandle GetDialogItem(WindowHandle dialog, int itemId) = 0;
  virtual void SetControlText(WindowHandle control, const std::string& text) = 0;
  virtual std::string GetControlText(WindowHandle control) = 0;
  virtual MessageLong SendControlMessage(WindowHandle control, unsigned message, MessageParam param,
                                         MessageLong longParam) = 0;
  virtual bool PeekQueuedMessage(QueuedMessage* message) = 0;
  virtual int GetQueuedMessage(QueuedMessage* message) = 0;
  virtual void TranslateMessage(const QueuedMessage& message) = 0;
  virtual MessageLong DispatchMessage(const QueuedMessage& message) = 0;
  virtual void InitCustomControls(ModuleInstance instance) = 0;
  virtual void InitCommonControls() = 0;
};

// Installs the backend (none: uninstalls). The host keeps ownership.
void InstallUserInterfaceBackend(UserInterfaceBackend* backend);
UserInterfaceBackend* InstalledUserInterfaceBackend();
