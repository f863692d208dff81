#include "ScriptedBackend.h"

#include <cstdlib>

ScriptedBackend::ScriptedBackend() { InstallUserInterfaceBackend(this); }

ScriptedBackend::~ScriptedBackend() {
  if (InstalledUserInterfaceBackend() == this) InstallUserInterfaceBackend(nullptr);
}

ScriptedBackend::Window* ScriptedBackend::Find(WindowHandle handle) {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

std::string ScriptedBackend::Where(const Window& control) const {
  auto dialog = windows_.find(control.dialog);
  int resourceId = dialog == windows_.end() ? 0 : dialog->second.resourceId;
  return std::to_string(resourceId) + "/" + std::to_string(control.itemId);
}

WindowHandle ScriptedBackend::MakeDialog(ModuleInstance instance, int resourceId,
                                         WindowHandle owner, DialogProc proc, bool modal) {
  WindowHandle handle = nextHandle_++;
  Window window;
  window.resourceId = resourceId;
  window.proc = proc;
  window.modal = modal;
  window.record = dialogs_.size();
  windows_[handle] = window;
  DialogRecord record;
  record.handle = handle;
  record.resourceId = resourceId;
  record.instance = instance;
  record.owner = owner;
  record.modal = modal;
  dialogs_.push_back(record);
  log_.push_back("open " + std::to_string(resourceId));
  if (proc) proc(handle, kMessageInitDialog, 0, 0);
  // The texts the dialog shows once its start-up message is handled.
  for (const auto& [key, item] : items_) {
    if (key.first == handle) dialogs_.back().shownTexts[key.second] = windows_[item].text;
  }
  return handle;
}

WindowHandle ScriptedBackend::CreateModelessDialog(ModuleInstance instance, int resourceId,
                                                   WindowHandle owner, DialogProc proc) {
  if (failModeless_) return kNoWindow;
  return MakeDialog(instance, resourceId, owner, proc, false);
}

DialogResult ScriptedBackend::RunModalDialog(ModuleInstance instance, int resourceId,
                                             WindowHandle owner, DialogProc proc) {
  WindowHandle handle = MakeDialog(instance, resourceId, owner, proc, true);
  ModalScript script;
  if (!modalScripts_.empty()) {
    script = modalScripts_.front();
    modalScripts_.pop_front();
  }
  for (const auto& [itemId, text] : script.typed) SetControlText(GetDialogItem(handle, itemId), text);
  if (proc) proc(handle, kMessageCommand, static_cast<MessageParam>(script.pressButton), 0);
  Window* window = Find(handle);
  // A procedure that never ends its dialog would hang a real modal loop; here it fails.
  DialogResult result = window->ended ? window->result : -1;
  dialogs_[window->record].result = result;
  DestroyDialog(handle);
  return result;
}

void ScriptedBackend::EndModalDialog(WindowHandle dialog, DialogResult result) {
  Window* window = Find(dialog);
  if (window == nullptr || !window->modal) return;
  window->ended = true;
  window->result = result;
}

void ScriptedBackend::DestroyDialog(WindowHandle dialog) {
  Window* window = Find(dialog);
  if (window == nullptr || !window->open) return;
  window->open = false;
  log_.push_back("close " + std::to_string(window->resourceId));
}

WindowHandle ScriptedBackend::GetDialogItem(WindowHandle dialog, int itemId) {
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

void ScriptedBackend::SetControlText(WindowHandle control, const std::string& text) {
  Window* window = Find(control);
  if (window == nullptr) return;
  window->text = text;
  log_.push_back("text " + Where(*window) + " " + text);
}

std::string ScriptedBackend::GetControlText(WindowHandle control) {
  Window* window = Find(control);
  return window ? window->text : std::string();
}

MessageLong ScriptedBackend::SendControlMessage(WindowHandle control, unsigned message,
                                                MessageParam param, MessageLong longParam) {
  Window* window = Find(control);
  if (window == nullptr) return 0;
  if (message == kMessageProgressSetPosition && longParam == 0) {
    log_.push_back("progress " + Where(*window) + " " + std::to_string(static_cast<long>(param)));
  } else {
    log_.push_back("message " + Where(*window) + " " + std::to_string(message));
  }
  return 0;
}

void ScriptedBackend::PostCancelClick() {
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    Window* dialog = Find(it->handle);
    if (it->modal || dialog == nullptr || !dialog->open) continue;
    WindowHandle button = GetDialogItem(it->handle, 1002);
    queue_.push_back({it->handle, kMessageCommand, 1002u, static_cast<MessageLong>(button)});
    return;
  }
}

bool ScriptedBackend::PeekQueuedMessage(QueuedMessage* message) {
  if (!inPump_) {
    inPump_ = true;
    ++pumpCount_;
    log_.push_back("pump " + std::to_string(pumpCount_));
    if (pumpCount_ == cancelAtPump_) PostCancelClick();
  }
  if (queue_.empty()) {
    inPump_ = false;
    return false;
  }
  *message = queue_.front();
  return true;
}

int ScriptedBackend::GetQueuedMessage(QueuedMessage* message) {
  if (queue_.empty()) return -1;
  *message = queue_.front();
  queue_.pop_front();
  return 1;
}

MessageLong ScriptedBackend::DispatchMessage(const QueuedMessage& message) {
  Window* window = Find(message.window);
  if (window == nullptr || !window->open || window->proc == nullptr) return 0;
  return window->proc(message.window, message.message, message.param, message.longParam);
}

std::vector<std::string> ScriptedBackend::TextsOf(int resourceId, int itemId) const {
  std::string prefix = "text " + std::to_string(resourceId) + "/" + std::to_string(itemId) + " ";
  std::vector<std::string> texts;
  for (const auto& entry : log_) {
    if (entry.compare(0, prefix.size(), prefix) == 0) texts.push_back(entry.substr(prefix.size()));
  }
  return texts;
}

std::vector<long> ScriptedBackend::ProgressPositionsOf(int resourceId, int itemId) const {
  std::string prefix = "progress " + std::to_string(resourceId) + "/" + std::to_string(itemId) + " ";
  std::vector<long> positions;
  for (const auto& entry : log_) {
    if (entry.compare(0, prefix.size(), prefix) == 0) {
      positions.push_back(std::strtol(entry.c_str() + prefix.size(), nullptr, 10));
    }
  }
  return positions;
}

int ScriptedBackend::OpenWindowCount() const {
  int open = 0;
  for (const auto& [handle, window] : windows_) {
    if (window.dialog == kNoWindow && window.open) ++open;
  }
  return open;
}
