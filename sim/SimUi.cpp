/*
 * Plays the window system for dialogs and message boxes on a virtual clock, with a script as the
 * user. RunModal and ShowMessageBox create a window, push it on modal_ and stay in RunLoop until
 * it is marked ended; a handler that opens another window nests a further loop. Each turn picks
 * the earliest probe, user action or timer, moves the clock and delivers it. Handlers answer
 * through calls that look windows up by handle and change their records, while the Record methods
 * log what the user would see. A window's record lives until its modal run is over.
 */
#include "sim/SimUi.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "platform/Dialog.h"
#include "sim/Stalled.h"

namespace sim {

namespace {

constexpr int kNoControlId = -1;                 // IDC_STATIC
constexpr uint32_t kDisabledStyle = 0x08000000;  // WS_DISABLED
constexpr std::string_view kProgressClass = "msctls_progress32";
constexpr std::string_view kListBoxClass = "ListBox";
constexpr std::string_view kComboBoxClass = "ComboBox";
constexpr std::string_view kEditClass = "Edit";
constexpr uint32_t kListNotifyStyle = 0x0001;  // LBS_NOTIFY
constexpr uint32_t kReadOnlyStyle = 0x0800;    // ES_READONLY

// Window class names match regardless of case on Windows. The casts matter because tolower is
// undefined for a negative char.
bool SameClass(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The non-client metrics of the real platform (measured under Wine): a dialog frame of 3 pixels
// on every side, a caption of 19 below the top one, a thin border of 1.
constexpr int32_t kDialogFrame = 3;
constexpr int32_t kCaptionHeight = 19;
constexpr int32_t kThinBorder = 1;
constexpr uint32_t kCaptionStyle = 0x00C00000;      // WS_CAPTION
constexpr uint32_t kBorderStyle = 0x00800000;       // WS_BORDER
constexpr uint32_t kDialogFrameStyle = 0x00400000;  // WS_DLGFRAME
constexpr uint32_t kModalFrameStyle = 0x80;         // DS_MODALFRAME
constexpr uint32_t kModalFrameExStyle = 0x1;        // WS_EX_DLGMODALFRAME

// The dialog frame wins over the thin border. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so
// a dialog with a caption gets 3 pixels, one with WS_BORDER alone 1 and one with none of these
// styles 0.
int32_t FrameWidth(uint32_t style, uint32_t exstyle) {
  if ((style & (kDialogFrameStyle | kModalFrameStyle)) != 0 ||
      (exstyle & kModalFrameExStyle) != 0) {
    return kDialogFrame;
  }
  return (style & kBorderStyle) != 0 ? kThinBorder : 0;
}

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. The
// size is scaled apart from the position, so that equal controls stay equal wherever they lie:
// with a base width of 6, a cx of 7 is 42 / 4 = 10 pixels at any x.
ui::Rect FromDialogUnits(int x, int y, int cx, int cy) {
  const int32_t left = x * SimUi::kBaseUnitX / 4;
  const int32_t top = y * SimUi::kBaseUnitY / 8;
  return ui::Rect{left, top, left + cx * SimUi::kBaseUnitX / 4, top + cy * SimUi::kBaseUnitY / 8};
}

// Undoes what a modal run did to the window system, also when a handler throws.
class ModalScope {
 public:
  // The owner's state is read before it is disabled, so that an owner that was already disabled
  // stays so afterwards. Scopes must end in the reverse order of their start, since the destructor
  // pops whatever is last; nested modal runs ensure that.
  ModalScope(std::vector<ui::WindowHandle>& modal, ui::WindowHandle window, SimWindow* owner)
      : modal_(modal), owner_(owner), ownerWasEnabled_(owner != nullptr && owner->enabled) {
    modal_.push_back(window);
    if (owner_) owner_->enabled = false;
  }
  ~ModalScope() {
    modal_.pop_back();
    if (owner_ && ownerWasEnabled_) owner_->enabled = true;
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<ui::WindowHandle>& modal_;
  SimWindow* owner_;
  bool ownerWasEnabled_;
};

}  // namespace

SimUi::SimUi(Clock& clock, EventLog& events, const ResourceTable& resources, ScriptedUser& user)
    : clock_(clock), events_(events), resources_(resources), user_(user) {}

SimWindow* SimUi::Find(ui::WindowHandle window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

const SimWindow* SimUi::Find(ui::WindowHandle window) const {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

// Null unless the control exists and was created with the progress class, which is what gives it a
// progress state. Callers may therefore dereference both the state and the dialog's window.
SimControl* SimUi::FindProgressBar(ui::WindowHandle dialog, int control) {
  SimWindow* window = Find(dialog);
  SimControl* found = window ? window->FindControl(control) : nullptr;
  return found && found->progress ? found : nullptr;
}

SimControl* SimUi::FindOfClass(ui::WindowHandle dialog, int control, std::string_view className) {
  SimWindow* window = Find(dialog);
  SimControl* found = window ? window->FindControl(control) : nullptr;
  return found && SameClass(found->class_name, className) ? found : nullptr;
}

// Handles go up by 0x10 and are not reused, so a handle kept after its window is gone finds
// nothing rather than a newer window. The map holds pointers, which keeps the returned reference
// valid while nested runs add windows.
SimWindow& SimUi::Create(SimWindow::Kind kind, ui::WindowHandle owner) {
  auto window = std::make_unique<SimWindow>();
  window->handle = nextHandle_;
  nextHandle_ += 0x10;
  window->kind = kind;
  window->owner = owner;
  SimWindow& created = *window;
  windows_.emplace(created.handle, std::move(window));
  return created;
}

// Timers and the mouse capture go with the window; otherwise RunLoop would keep waking for a timer
// whose window no longer exists.
void SimUi::Destroy(ui::WindowHandle window) {
  timers_.KillAll(window);
  if (capture_ == window) capture_ = ui::kNoWindow;
  windows_.erase(window);
}

// Runs a dialog from creation to destruction and returns the result given to EndDialog, or -1
// without any event when the template is missing. Dialog::Destroyed is called while the window can
// still be found, also when a handler throws; in that case no end event is recorded and the
// exception goes on.
intptr_t SimUi::RunModal(ui::Dialog& dialog) {
  const DialogTemplate* layout = resources_.FindDialog(dialog.TemplateId());
  if (layout == nullptr) return -1;

  ui::WindowHandle ownerHandle = ui::kNoWindow;
  // The innermost open dialog becomes the owner; message boxes on the stack are passed over.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (Find(*it)->kind == SimWindow::Kind::kDialog) {
      ownerHandle = *it;
      break;
    }
  }
  SimWindow& window = Create(SimWindow::Kind::kDialog, ownerHandle);
  window.template_id = layout->id;
  window.caption = std::string(layout->caption);
  window.style = layout->style;
  window.exstyle = layout->exstyle;
  window.frame = FrameWidth(layout->style, layout->exstyle);
  // Both bits of the caption style must be set, as either one alone is just a border style.
  window.caption_height = (layout->style & kCaptionStyle) == kCaptionStyle ? kCaptionHeight : 0;
  const ui::Rect client = FromDialogUnits(layout->x, layout->y, layout->cx, layout->cy);
  // The template gives the size of the client area, so the window grows by its frame and caption:
  // a client area of 200 by 100 with frame 3 and caption 19 makes a window of 206 by 125. The
  // template's position is used for the outer corner.
  window.rect = ui::Rect{client.left, client.top, client.right + 2 * window.frame,
                         client.bottom + 2 * window.frame + window.caption_height};
  window.dialog = &dialog;
  for (const ControlTemplate& item : layout->controls) {
    SimControl control;
    control.id = item.id;
    control.class_name = std::string(item.class_name);
    control.text = std::string(item.text);
    control.style = item.style;
    control.rect = FromDialogUnits(item.x, item.y, item.cx, item.cy);
    control.visible = item.visible;
    control.enabled = (item.style & kDisabledStyle) == 0;
    if (SameClass(item.class_name, kProgressClass)) control.progress.emplace();
    window.controls.push_back(std::move(control));
  }

  const ui::WindowHandle handle = window.handle;
  intptr_t result = 0;
  {
    ModalScope scope(modal_, handle, Find(ownerHandle));
    try {
      // The window is on modal_ and its owner disabled by now, but it is not shown yet. A message
      // box opened from here therefore nests properly, and when it closes, Activated does not
      // offer the unfinished dialog to the user.
      dialog.Initialize(handle);
      // A dialog ended during its initialisation is never shown.
      if (!window.ended) {
        window.shown = true;
        // Must come before the loop: it finds the display of a prompt, which RunLoop's first
        // Activated passes on to the user.
        RecordDialog(window);
        RunLoop(window);
      }
    } catch (...) {
      dialog.Destroyed();
      Destroy(handle);
      throw;
    }
    result = window.result;
    RecordDialogEnd(window);
    dialog.Destroyed();
    Destroy(handle);
  }
  // Called once the scope has popped the closed window, so that the user is told of the window
  // beneath it. Inside the scope the top handle would name a destroyed window.
  Activated();
  return result;
}

int SimUi::ShowMessageBox(ui::WindowHandle owner, const std::string& text,
                          const std::string& caption, ui::MessageBoxStyle /*style*/) {
  // An unknown owner counts as none, and then no window is disabled while the box is open.
  SimWindow& box = Create(SimWindow::Kind::kMessageBox, Find(owner) ? owner : ui::kNoWindow);
  box.text = text;
  // Without a caption of its own the box shows the system's default title.
  box.caption = caption.empty() ? kDefaultMessageBoxCaption : caption;
  box.shown = true;
  const ui::WindowHandle handle = box.handle;
  Event shown;
  shown.what = "message_box";
  shown.text = text;
  shown.caption = box.caption;
  events_.Record(std::move(shown));
  intptr_t result = ui::kIdOk;
  {
    ModalScope scope(modal_, handle, Find(box.owner));
    try {
      RunLoop(box);
    } catch (...) {
      Destroy(handle);
      throw;
    }
    // Read before Destroy, which frees the record that box refers to.
    result = box.result;
    Destroy(handle);
  }
  Activated();
  return static_cast<int>(result);
}

// The running number settles ties: probes set for the same time run in the order they were added.
void SimUi::At(int64_t time, std::function<void()> probe) {
  probes_.push_back(Probe{time, probeCount_++, std::move(probe)});
}

// Works until this window is ended, but serves all windows: timers of outer dialogs keep firing
// while an inner one is open. An outer dialog ended meanwhile returns only after the inner loops
// have returned.
void SimUi::RunLoop(SimWindow& window) {
  Activated();
  while (!window.ended) {
    const std::optional<TimerQueue::Due> timer = timers_.Next();
    const std::optional<int64_t> userTime = user_.NextActionTime();
    auto probe =
        std::min_element(probes_.begin(), probes_.end(), [](const Probe& a, const Probe& b) {
          return a.time != b.time ? a.time < b.time : a.order < b.order;
        });

    enum class Next { kNothing, kProbe, kUser, kTimer } next = Next::kNothing;
    int64_t when = 0;
    if (probe != probes_.end()) {
      next = Next::kProbe;
      when = probe->time;
    }
    // Only a strictly earlier time displaces the choice so far, so at equal times a probe goes
    // before the user and the user before a timer. With all three due at 500, the probe runs first
    // and the others wait for later turns.
    if (userTime && (next == Next::kNothing || *userTime < when)) {
      next = Next::kUser;
      when = *userTime;
    }
    if (timer && (next == Next::kNothing || timer->time < when)) {
      next = Next::kTimer;
      when = timer->time;
    }
    // With no probe, action or timer left, nothing could ever end the window, so the run is given
    // up with a message naming it instead of hanging.
    if (next == Next::kNothing) {
      std::ostringstream message;
      message << (window.kind == SimWindow::Kind::kMessageBox
                      ? "the message box \"" + window.caption + "\""
                      : "dialog " + std::to_string(window.template_id))
              << " waits for input the script does not give (virtual time " << clock_.Now()
              << " ms)";
      throw Stalled(message.str());
    }
    // An event can be due earlier than the present time, so the later of the two is held against
    // the limit. This stops a dialog whose timer rearms forever.
    if (std::max(when, clock_.Now()) > timeLimit_) {
      throw Stalled("virtual time passed the run's limit of " + std::to_string(timeLimit_) +
                    " ms; a timer keeps the program busy");
    }
    clock_.AdvanceTo(when);

    switch (next) {
      case Next::kProbe: {
        // Taken out of the list before it runs: a probe may add others through At, which can move
        // the list's storage, or open a window whose nested loop would otherwise find it still
        // due.
        std::function<void()> run = std::move(probe->run);
        probes_.erase(probe);
        run();
        break;
      }
      case Next::kUser:
        // The plan is a copy of the step, so it outlasts whatever the delivery does to the script.
        // When the due step yields no plan for the active window, nothing is delivered and the
        // loop looks again.
        if (std::optional<ScriptedUser::Plan> plan = user_.TakeDue(ActiveWindow())) {
          DeliverUserAction(*plan);
          // The next step may be for the window that is still active.
          Activated();
        }
        break;
      case Next::kTimer: {
        // Rearmed before the handler runs, so that a handler that kills or resets its timer has
        // the last word, and a nested loop opened from it sees the next due time rather than this
        // one again.
        timers_.Rearm(*timer, clock_.Now());
        SimWindow* target = Find(timer->window);
        if (target && target->dialog) target->dialog->Timer(timer->id);
        break;
      }
      case Next::kNothing:
        break;
    }
  }
}

// Tells the scripted user which window is on top, from which it can plan its next step. A window
// that has ended or is not shown yet is left out, as nobody could act on it.
void SimUi::Activated() {
  if (modal_.empty()) return;
  const SimWindow* top = Find(modal_.back());
  if (top == nullptr || top->ended || !top->shown) return;
  ScriptedUser::ActiveWindow seen;
  seen.handle = top->handle;
  seen.message_box = top->kind == SimWindow::Kind::kMessageBox;
  seen.template_id = top->template_id;
  seen.display = top->display;
  user_.Activated(seen, clock_.Now());
}

// Records the step, then turns it into the call the dialog would get from Windows. A message box
// has no dialog object, so each case must deal with boxes before it touches window->dialog. The
// window stays valid throughout, because handlers can only mark it as ended.
void SimUi::DeliverUserAction(const ScriptedUser::Plan& plan) {
  SimWindow* window = Find(plan.window);
  if (window == nullptr) return;
  const UserStep& step = plan.step;
  const bool box = window->kind == SimWindow::Kind::kMessageBox;
  auto closeBox = [window] {
    window->ended = true;
    window->result = ui::kIdOk;
  };
  switch (step.action) {
    case UserStep::Action::kWait:
      RecordUser("waits");
      break;
    case UserStep::Action::kKey: {
      const bool enter = step.key == UserStep::Key::kEnter;
      RecordUser(enter ? "key enter" : "key escape");
      // A box with only an OK button answers OK to Escape too.
      if (box) {
        closeBox();
      } else {
        window->dialog->Command(enter ? ui::kIdOk : ui::kIdCancel);
      }
      break;
    }
    case UserStep::Action::kPress:
      RecordUser("presses OK");
      if (box) {
        closeBox();
      } else {
        window->dialog->Command(ui::kIdOk);
      }
      break;
    case UserStep::Action::kClick: {
      RecordUser("clicks " + std::to_string(step.control));
      if (box) {
        if (step.control == ui::kIdOk) closeBox();
        break;
      }
      const SimControl* control = window->FindControl(step.control);
      // A click on a hidden, disabled or missing control is recorded above but does not reach the
      // dialog.
      if (control && control->visible && control->enabled) window->dialog->Command(step.control);
      break;
    }
    case UserStep::Action::kSystemCommand: {
      Event event;
      event.what = "system_command";
      event.command = step.system_command;
      events_.Record(std::move(event));
      if (box) {
        if ((step.system_command & ui::kSystemCommandMask) == kCloseCommand) closeBox();
      } else if (!window->dialog->SystemCommand(step.system_command)) {
        DefaultSystemCommand(*window, step.system_command);
      }
      break;
    }
    case UserStep::Action::kClickAt:
      RecordUser("presses the mouse at " + std::to_string(step.at.x) + "," +
                 std::to_string(step.at.y));
      PressMouse(step.at);
      break;
    case UserStep::Action::kTouch: {
      // The touch is worked out for the display stored with the window, which RecordDialog sets
      // for prompts. It then goes on as a mouse press at the desktop point it maps to; with no
      // touch input attached, or no touch found, only the event remains.
      const std::optional<TouchInput::Touch> touch =
          touchInput_ ? touchInput_->TouchFor(step, window->display) : std::nullopt;
      if (!touch) {
        RecordUser("touches no screen");
        break;
      }
      RecordUser("touches screen " + std::to_string(touch->screen) + ", a press at " +
                 std::to_string(touch->desktop.x) + "," + std::to_string(touch->desktop.y));
      PressMouse(touch->desktop);
      break;
    }
    case UserStep::Action::kSelect:
      if (!box) SelectItem(*window, step.control, step.index);
      break;
    case UserStep::Action::kType:
      if (!box) TypeText(*window, step.control, step.text);
      break;
  }
}

void SimUi::SelectItem(SimWindow& window, int control, int32_t index) {
  const std::string what =
      "selects item " + std::to_string(index) + " of " + std::to_string(control);
  SimControl* found = window.FindControl(control);
  const bool list = found && SameClass(found->class_name, kListBoxClass);
  const bool combo = found && SameClass(found->class_name, kComboBoxClass);
  // Covers an index of -1 and one equal to the item count, so the user can pick only what the list
  // holds; a refused pick is recorded and leaves the selection alone.
  if (!(list || combo) || !found->visible || !found->enabled || index < 0 ||
      static_cast<size_t>(index) >= found->items.size()) {
    RecordUser(what + ": there is no such item to pick");
    return;
  }
  RecordUser(what + " \"" + found->items[static_cast<size_t>(index)] + "\"");
  // Set before the dialog is told, so that its handler already reads the new selection.
  found->selection = index;
  // A drop-down list always tells its dialog; a list box only with the notify style.
  if (combo || (found->style & kListNotifyStyle) != 0) window.dialog->SelectionChange(control);
}

void SimUi::TypeText(SimWindow& window, int control, const std::string& text) {
  const std::string what = "types \"" + text + "\" into " + std::to_string(control);
  SimControl* found = window.FindControl(control);
  if (found == nullptr || !SameClass(found->class_name, kEditClass) || !found->visible ||
      !found->enabled || (found->style & kReadOnlyStyle) != 0) {
    RecordUser(what + ": it takes no typing");
    return;
  }
  RecordUser(what);
  // The user selects what the edit holds and types over it.
  found->text = text;
}

// A window holding the capture gets the press wherever it lands; otherwise it must hit the active
// window. The right and bottom edges are outside: a window from 100 to 306 takes a press at 305
// but not at 306. Disabled windows get nothing.
void SimUi::PressMouse(ui::Point desktop) {
  SimWindow* target = Find(capture_);
  if (target == nullptr) {
    SimWindow* active = Find(ActiveWindow());
    const bool inside = active && desktop.x >= active->rect.left &&
                        desktop.x < active->rect.right && desktop.y >= active->rect.top &&
                        desktop.y < active->rect.bottom;
    if (inside) target = active;
  }
  if (target == nullptr || target->dialog == nullptr || !target->enabled) return;
  // The press message carries each client coordinate in 16 signed bits.
  const ui::Point origin = target->ClientOrigin();
  // The narrowing wraps as it does in the message: a distance of 40000 from the client origin
  // arrives as 40000 - 65536 = -25536.
  const ui::Point client{static_cast<int16_t>(desktop.x - origin.x),
                         static_cast<int16_t>(desktop.y - origin.y)};
  // Both points are kept for RecordDialogEnd, which reports them for a prompt that ends with 0.
  target->last_press = client;
  target->last_press_desktop = desktop;
  target->dialog->MouseDown(client);
}

void SimUi::DefaultSystemCommand(SimWindow& window, uint32_t command) {
  // Closing a dialog from its system menu acts as Cancel, as in Windows' own dialog procedure, so
  // the dialog decides whether it ends.
  if ((command & ui::kSystemCommandMask) == kCloseCommand) window.dialog->Command(ui::kIdCancel);
}

// Only marks the window; the loop notices when the running handler returns, and RunModal then
// destroys it. The handler may go on using the handle, and a second call replaces the result.
// Message boxes are not affected.
void SimUi::EndDialog(ui::WindowHandle dialog, intptr_t result) {
  SimWindow* window = Find(dialog);
  if (window == nullptr || window->kind != SimWindow::Kind::kDialog) return;
  window->ended = true;
  window->result = result;
}

// The first period counts from the present virtual time. A timer for an unknown window is ignored.
void SimUi::SetTimer(ui::WindowHandle window, int id, uint32_t milliseconds) {
  if (Find(window)) timers_.Set(window, id, milliseconds, clock_.Now());
}

void SimUi::KillTimer(ui::WindowHandle window, int id) { timers_.Kill(window, id); }

void SimUi::ShowControl(ui::WindowHandle dialog, int control) {
  SimWindow* window = Find(dialog);
  if (SimControl* found = window ? window->FindControl(control) : nullptr) found->visible = true;
}

void SimUi::SetWindowText(ui::WindowHandle window, const std::string& text) {
  if (SimWindow* found = Find(window)) found->caption = text;
}

// The reverse of the sum in RunModal: 206 by 125 with frame 3 and caption 19 gives 200 by 100
// again. A window smaller than its frame gives 0, not a negative size.
ui::Rect SimUi::ClientRect(ui::WindowHandle window) {
  const SimWindow* found = Find(window);
  if (found == nullptr) return ui::Rect{0, 0, 0, 0};
  const int32_t width = found->rect.right - found->rect.left - 2 * found->frame;
  const int32_t height =
      found->rect.bottom - found->rect.top - 2 * found->frame - found->caption_height;
  return ui::Rect{0, 0, std::max(width, 0), std::max(height, 0)};
}

// Keeps the size and moves the corner: a window from 10,10 to 110,60 moved to 200,50 ends at
// 300,100. PlaceOnTop, in contrast, replaces the size as well.
void SimUi::MoveToTop(ui::WindowHandle window, ui::Point topLeft) {
  SimWindow* found = Find(window);
  if (found == nullptr) return;
  found->rect = ui::Rect{topLeft.x, topLeft.y, topLeft.x + found->rect.right - found->rect.left,
                         topLeft.y + found->rect.bottom - found->rect.top};
}

void SimUi::PlaceOnTop(ui::WindowHandle window, ui::Rect rect) {
  if (SimWindow* found = Find(window)) found->rect = rect;
}

void SimUi::ChangeDpi(ui::WindowHandle window, ui::Rect suggested) {
  SimWindow* found = Find(window);
  if (found == nullptr || found->dialog == nullptr) return;
  // The suggested rectangle is applied only if the dialog reports that it did not handle the
  // change itself.
  if (!found->dialog->DpiChanged()) PlaceOnTop(window, suggested);
}

// Gives desktop coordinates, while a control's own rectangle is relative to the client area.
// MoveControl takes client coordinates, so a point from here must have the client origin
// subtracted before it is passed there.
ui::Rect SimUi::ControlRect(ui::WindowHandle dialog, int control) {
  SimWindow* window = Find(dialog);
  const SimControl* found = window ? window->FindControl(control) : nullptr;
  if (found == nullptr) return ui::Rect{0, 0, 0, 0};
  const ui::Point origin = window->ClientOrigin();
  return ui::Rect{origin.x + found->rect.left, origin.y + found->rect.top,
                  origin.x + found->rect.right, origin.y + found->rect.bottom};
}

void SimUi::MoveControl(ui::WindowHandle dialog, int control, ui::Point topLeft) {
  SimWindow* window = Find(dialog);
  SimControl* found = window ? window->FindControl(control) : nullptr;
  if (found == nullptr) return;
  found->rect = ui::Rect{topLeft.x, topLeft.y, topLeft.x + found->rect.right - found->rect.left,
                         topLeft.y + found->rect.bottom - found->rect.top};
}

void SimUi::SetProgressPos(ui::WindowHandle dialog, int control, int32_t position) {
  if (SimControl* bar = FindProgressBar(dialog, control)) {
    // SetPos returns the position before the change, which RecordProgress compares with the new
    // one; StepProgress does the same with StepIt.
    RecordProgress(*Find(dialog), *bar, bar->progress->SetPos(position));
  }
}

void SimUi::SetProgressStep(ui::WindowHandle dialog, int control, int32_t step) {
  if (SimControl* bar = FindProgressBar(dialog, control)) bar->progress->SetStep(step);
}

void SimUi::StepProgress(ui::WindowHandle dialog, int control) {
  if (SimControl* bar = FindProgressBar(dialog, control)) {
    RecordProgress(*Find(dialog), *bar, bar->progress->StepIt());
  }
}

void SimUi::EnableControl(ui::WindowHandle dialog, int control, bool enabled) {
  SimWindow* window = Find(dialog);
  if (SimControl* found = window ? window->FindControl(control) : nullptr) {
    found->enabled = enabled;
  }
}

void SimUi::SetControlText(ui::WindowHandle dialog, int control, const std::string& text) {
  SimWindow* window = Find(dialog);
  if (SimControl* found = window ? window->FindControl(control) : nullptr) found->text = text;
}

std::string SimUi::ControlText(ui::WindowHandle dialog, int control, size_t maxLength) {
  SimWindow* window = Find(dialog);
  const SimControl* found = window ? window->FindControl(control) : nullptr;
  return found ? found->text.substr(0, maxLength) : std::string{};
}

void SimUi::AddListLine(ui::WindowHandle dialog, int control, const std::string& line) {
  SimControl* list = FindOfClass(dialog, control, kListBoxClass);
  if (list == nullptr) return;
  // The programs' list boxes are not sorted: a line goes to the end.
  list->items.push_back(line);
}

void SimUi::InsertComboItem(ui::WindowHandle dialog, int control, int index,
                            const std::string& text) {
  SimControl* combo = FindOfClass(dialog, control, kComboBoxClass);
  // -1 appends; a position past the end is refused, as the platform refuses it.
  if (combo == nullptr || index < -1 || index > static_cast<int>(combo->items.size())) return;
  const size_t at = index == -1 ? combo->items.size() : static_cast<size_t>(index);
  combo->items.insert(combo->items.begin() + static_cast<std::ptrdiff_t>(at), text);
  // Keeps the same item selected when one is inserted at or before it: with item 2 selected, an
  // insertion at 1 makes it 3. A selection of -1 is below any position and stays.
  if (combo->selection >= static_cast<int>(at)) ++combo->selection;
}

// Does not call SelectionChange: a change made by the program is not reported back to it, only the
// user's pick in SelectItem is.
void SimUi::SetComboSelection(ui::WindowHandle dialog, int control, int index) {
  SimControl* combo = FindOfClass(dialog, control, kComboBoxClass);
  if (combo == nullptr) return;
  // -1 selects nothing; another position outside the list is refused, as Wine refuses it.
  if (index == -1 || (index >= 0 && index < static_cast<int>(combo->items.size()))) {
    combo->selection = index;
  }
}

int SimUi::ComboSelection(ui::WindowHandle dialog, int control) {
  const SimControl* combo = FindOfClass(dialog, control, kComboBoxClass);
  return combo ? combo->selection : -1;
}

bool SimUi::HasSystemMenu(ui::WindowHandle window) {
  // As on the real platform, only a window styled with a system menu gives one to add to.
  constexpr uint32_t kSystemMenuStyle = 0x00080000;  // WS_SYSMENU
  const SimWindow* found = Find(window);
  return found != nullptr && found->kind == SimWindow::Kind::kDialog &&
         (found->style & kSystemMenuStyle) != 0;
}

void SimUi::AppendSystemMenuSeparator(ui::WindowHandle window) {
  if (HasSystemMenu(window)) Find(window)->system_menu.push_back(SystemMenuItem{true, 0, {}});
}

void SimUi::AppendSystemMenuItem(ui::WindowHandle window, uint32_t command,
                                 const std::string& text) {
  if (HasSystemMenu(window)) {
    Find(window)->system_menu.push_back(SystemMenuItem{false, command, text});
  }
}

std::string SimUi::LoadString(int id) {
  // A missing string gives an empty one, so callers cannot tell it from a string that is empty.
  return std::string(resources_.FindString(id).value_or(std::string_view{}));
}

// Changes made while the dialog initialises show in its `dialog` event instead.
void SimUi::RecordProgress(const SimWindow& window, const SimControl& control, int32_t old) {
  // Setting a bar to the position it already has leaves no event.
  if (!window.shown || control.progress->Pos() == old) return;
  Event event;
  event.what = "progress";
  event.template_id = window.template_id;
  event.control = control.id;
  event.pos = control.progress->Pos();
  events_.Record(std::move(event));
}

void SimUi::RecordDialog(SimWindow& window) {
  if (window.template_id == ScriptedUser::kPromptTemplate) {
    // Taken from the window's rectangle at the moment it is shown, so a prompt must be placed
    // during its initialisation for the right display to be found.
    if (touchInput_) window.display = touchInput_->DisplayCovered(window.rect);
    Event event;
    event.what = "prompt";
    event.display = window.display;
    events_.Record(std::move(event));
    return;
  }
  Event event;
  event.what = "dialog";
  event.template_id = window.template_id;
  event.caption = window.caption;
  event.visible.emplace();
  for (const SimControl& control : window.controls) {
    // Static controls share the id -1 and are left out, as it would not tell which one is meant.
    if (control.visible && control.id != kNoControlId) event.visible->push_back(control.id);
    // Only the first progress bar's position goes into the event.
    if (control.progress && !event.progress) event.progress = control.progress->Pos();
  }
  events_.Record(std::move(event));
}

// Also called for a dialog that ended during its initialisation, which then has an end event
// without a starting one.
void SimUi::RecordDialogEnd(const SimWindow& window) {
  Event event;
  event.result = window.result;
  if (window.template_id == ScriptedUser::kPromptTemplate) {
    event.what = "prompt_end";
    event.display = window.display;
    // Only a prompt that ended with 0 carries the press; with other results the points are left
    // unset.
    if (window.result == 0) {
      event.point = window.last_press;
      event.desktop_point = window.last_press_desktop;
    }
  } else {
    // What the user could read in the dialog's list boxes when it closed.
    for (const SimControl& control : window.controls) {
      if (!SameClass(control.class_name, kListBoxClass)) continue;
      Event list;
      list.what = "list";
      list.template_id = window.template_id;
      list.control = control.id;
      list.lines = control.items;
      // Each list goes out as an event of its own, before the dialog's end event.
      events_.Record(std::move(list));
    }
    event.what = "dialog_end";
    event.template_id = window.template_id;
  }
  events_.Record(std::move(event));
}

void SimUi::RecordUser(const std::string& text) {
  Event event;
  event.what = "user";
  event.text = text;
  events_.Record(std::move(event));
}

ui::WindowHandle SimUi::ActiveWindow() const {
  return modal_.empty() ? ui::kNoWindow : modal_.back();
}

std::optional<int> SimUi::ActiveTemplate() const {
  const SimWindow* active = Find(ActiveWindow());
  if (active == nullptr || active->kind != SimWindow::Kind::kDialog) return std::nullopt;
  return active->template_id;
}

// Searches from the innermost window outwards, so of two open dialogs with the same template the
// later one is found. Each handle on modal_ must still have its window here, as the result of Find
// is used unchecked.
ui::WindowHandle SimUi::FindDialog(int templateId) const {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    const SimWindow* window = Find(*it);
    if (window->kind == SimWindow::Kind::kDialog && window->template_id == templateId) return *it;
  }
  return ui::kNoWindow;
}

const SimWindow* SimUi::Window(ui::WindowHandle window) const { return Find(window); }

// Nothing means there is no such dialog or control, which is distinct from a control that exists
// but is hidden.
std::optional<bool> SimUi::ControlVisible(ui::WindowHandle dialog, int control) const {
  const SimWindow* window = Find(dialog);
  const SimControl* found = window ? window->FindControl(control) : nullptr;
  if (found == nullptr) return std::nullopt;
  return found->visible;
}

std::optional<int32_t> SimUi::ProgressPos(ui::WindowHandle dialog, int control) const {
  const SimWindow* window = Find(dialog);
  const SimControl* found = window ? window->FindControl(control) : nullptr;
  if (found == nullptr || !found->progress) return std::nullopt;
  return found->progress->Pos();
}

std::optional<std::string> SimUi::Caption(ui::WindowHandle window) const {
  const SimWindow* found = Find(window);
  if (found == nullptr) return std::nullopt;
  return found->caption;
}

std::vector<SystemMenuItem> SimUi::SystemMenuItems(ui::WindowHandle window) const {
  const SimWindow* found = Find(window);
  return found ? found->system_menu : std::vector<SystemMenuItem>{};
}

bool SimUi::IsEnabled(ui::WindowHandle window) const {
  const SimWindow* found = Find(window);
  return found != nullptr && found->enabled;
}

std::optional<ui::Rect> SimUi::WindowRect(ui::WindowHandle window) const {
  const SimWindow* found = Find(window);
  if (found == nullptr) return std::nullopt;
  return found->rect;
}

}  // namespace sim
