#include "TerminalBackend.h"

TerminalBackend::TerminalBackend(ProgressLine* progress, bool (*interruptPending)())
    : progress_(progress), interruptPending_(interruptPending) {
  InstallUserInterfaceBackend(this);
}

TerminalBackend::~TerminalBackend() {
  if (InstalledUserInterfaceBackend() == this) InstallUserInterfaceBackend(nullptr);
}

TerminalBackend::Window* TerminalBackend::Find(WindowHandle handle) {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

WindowHandle TerminalBackend::MakeDialog(int resourceId, DialogProc proc) {
  WindowHandle handle = nextHandle_++;
  Window window;
  window.resourceId = resourceId;
  window.proc = proc;
  windows_[handle] = window;
  if (proc) proc(handle, kMessageInitDialog, 0, 0);
  return handle;
}

WindowHandle TerminalBackend::CreateModelessDialog(ModuleInstance, int resourceId, WindowHandle, DialogProc proc) {
  if (resourceId == kProgressDialog) progressDialog_ = nextHandle_;
  return MakeDialog(resourceId, proc);
}

// Shown, filled as typed, confirmed: the options dialog never waits for a person.
DialogResult TerminalBackend::RunModalDialog(ModuleInstance, int resourceId, WindowHandle, DialogProc proc) {
  WindowHandle handle = MakeDialog(resourceId, proc);
  if (resourceId == kOptionsDialog) {
    for (const auto& [itemId, text] : typed_) SetControlText(GetDialogItem(handle, itemId), text);
  }
  if (proc) proc(handle, kMessageCommand, static_cast<MessageParam>(kOptionsOk), 0);
  Window* window = Find(handle);
  DialogResult result = window->ended ? window->result : -1;
  optionsConfirmed_ = optionsConfirmed_ || (resourceId == kOptionsDialog && result == 1);
  DestroyDialog(handle);
  return result;
}

void TerminalBackend::EndModalDialog(WindowHandle dialog, DialogResult result) {
  Window* window = Find(dialog);
  if (window == nullptr) return;
  window->ended = true;
  window->result = result;
}

void TerminalBackend::DestroyDialog(WindowHandle dialog) {
  Window* window = Find(dialog);
  if (window == nullptr || !window->open) return;
  window->open = false;
  if (dialog == progressDialog_) progress_->Finish();
}

WindowHandle TerminalBackend::GetDialogItem(WindowHandle dialog, int itemId) {
  Window* window = Find(dialog);
  if (window == nullptr || !window->open || window->dialog != kNoWindow) return kNoWindow;
  auto key = std::make_pair(dialog, itemId);
  auto it = items_.find(key);
  if (it != items_.end()) return it->second;
  WindowHandle handle = nextHandle_++;
  Window control;
  control.dialog = dialog;
  control.itemId = itemId;
  windows_[handle] = control;
  items_[key] = handle;
  return handle;
}

bool TerminalBackend::IsProgressItem(const Window& control, int itemId) {
  return control.dialog == progressDialog_ && progressDialog_ != kNoWindow && control.itemId == itemId;
}

void TerminalBackend::SetControlText(WindowHandle control, const std::string& text) {
  Window* window = Find(control);
  if (window == nullptr) return;
  window->text = text;
  if (IsProgressItem(*window, kProgressStatus)) progress_->ShowStatus(text);
}

std::string TerminalBackend::GetControlText(WindowHandle control) {
  Window* window = Find(control);
  return window ? window->text : std::string();
}

MessageLong TerminalBackend::SendControlMessage(WindowHandle control, unsigned message, MessageParam param,
                                                MessageLong) {
  Window* window = Find(control);
  if (window != nullptr && message == kMessageProgressSetPosition && IsProgressItem(*window, kProgressBar)) {
    progress_->ShowPercent(static_cast<long>(param));
  }
  return 0;
}

void TerminalBackend::PostCancelClick() {
  Window* dialog = Find(progressDialog_);
  if (dialog == nullptr || !dialog->open) return;
  WindowHandle button = GetDialogItem(progressDialog_, kProgressCancel);
  queue_.push_back({progressDialog_, kMessageCommand, static_cast<MessageParam>(kProgressCancel),
                    static_cast<MessageLong>(button)});
  cancelPosted_ = true;
}

bool TerminalBackend::PeekQueuedMessage(QueuedMessage* message) {
  if (!cancelPosted_ && interruptPending_ && interruptPending_()) PostCancelClick();
  if (queue_.empty()) return false;
  *message = queue_.front();
  return true;
}

int TerminalBackend::GetQueuedMessage(QueuedMessage* message) {
  if (queue_.empty()) return -1;
  *message = queue_.front();
  queue_.pop_front();
  return 1;
}

MessageLong TerminalBackend::DispatchMessage(const QueuedMessage& message) {
  Window* window = Find(message.window);
  if (window == nullptr || !window->open || window->proc == nullptr) return 0;
  bool cancelClick = message.message == kMessageCommand && (message.param & 0xFFFFu) == kProgressCancel;
  MessageLong answer = window->proc(message.window, message.message, message.param, message.longParam);
  if (cancelClick) cancelDelivered_ = true;
  return answer;
}
