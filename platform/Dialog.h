#pragma once

#include <cstdint>

#include "platform/Ui.h"

namespace ui {

// A modal dialog built from one template. Subclasses override the handlers they need; the
// platform's Ui calls the public entry points below while the dialog runs.
class Dialog {
 public:
  Dialog(Ui& ui, int template_id) : ui_(ui), template_id_(template_id) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  intptr_t DoModal() { return ui_.RunModal(*this); }

  int TemplateId() const { return template_id_; }
  WindowHandle Window() const { return window_; }

  // Entry points for the Ui adapters.
  bool Initialize(WindowHandle window);
  void Timer(int id) { OnTimer(id); }
  void Command(int id);
  // True when the dialog handled the command; otherwise the platform's default handling runs.
  bool SystemCommand(uint32_t command) { return OnSystemCommand(command); }
  void MouseDown(Point client) { OnMouseDown(client); }
  // The user chose another item of a list or drop-down list.
  void SelectionChange(int control) { OnSelectionChange(control); }
  // The window's display changed its scale, or the window moved onto one of another scale. True
  // when the dialog placed itself; otherwise the platform applies its suggested rectangle.
  bool DpiChanged() { return OnDpiChanged(); }
  void Destroyed() { window_ = kNoWindow; }

 protected:
  Ui& ui() { return ui_; }
  void EndDialog(intptr_t result) { ui_.EndDialog(window_, result); }

  // Returns true to let the platform give the focus to the first tab-stop control.
  virtual bool OnInitDialog() { return true; }
  virtual void OnTimer(int /*id*/) {}
  virtual void OnButton(int /*control*/) {}
  virtual bool OnSystemCommand(uint32_t /*command*/) { return false; }
  virtual void OnMouseDown(Point /*client*/) {}
  virtual void OnSelectionChange(int /*control*/) {}
  virtual bool OnDpiChanged() { return false; }
  // Binds the dialog's control objects; the default OK handling runs it first.
  virtual void DoDataExchange() {}
  virtual void OnOk() {
    DoDataExchange();
    EndDialog(kIdOk);
  }
  virtual void OnCancel() { EndDialog(kIdCancel); }

 private:
  Ui& ui_;
  int template_id_;
  WindowHandle window_ = kNoWindow;
};

}  // namespace ui
