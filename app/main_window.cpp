/*
 * Runs the librarian's main window. Each timer tick shows how many replies wait, then hands them
 * to ProcessReturnQueue, which answers back through the ReplyView methods. Refresh empties the cab
 * list, asks the unit for it again and flags the next tick to re-read the chosen block's cab, XY
 * state and mode. Choosing a cab in either list selects it on the unit, a right click opens that
 * list's menu instead, and a dropped file is uploaded, then followed by a Refresh.
 */
#include "app/main_window.h"

#include <initializer_list>
#include <string>

#include "app/about_window.h"
#include "app/cab_menus.h"
#include "app/cab_upload.h"
#include "app/current_cab.h"
#include "app/globals.h"
#include "app/librarian_window.h"
#include "app/main_window_def.h"
#include "app/midi_connection.h"
#include "app/reply_dispatcher.h"
#include "app/sysex_senders.h"
#include "platform/framework/window_resize.h"
#include "platform/midi/mmsystem.h"
#include "platform/rt/display.h"
#include "platform/rt/event_loop.h"
#include "platform/rt/post.h"
#include "platform/rt/props.h"
#include "textrope/textrope.h"
#include "toolkit/message_alerts.h"

namespace {

// The drivers' notifications, in the order they are alerted.
constexpr UINT kMidiNotifications[] = {MM_MOM_OPEN,  MM_MOM_CLOSE, MM_MOM_DONE,     MM_MIM_OPEN,
                                       MM_MIM_CLOSE, MM_MIM_DATA,  MM_MIM_MOREDATA, MM_MIM_LONGDATA,
                                       MM_MIM_ERROR, MM_MIM_LONGERROR};

class MainWindow final : public LibrarianWindow, private ReplyView {
 public:
  MainWindow() : LibrarianWindow("Main") {}

  int Init() override {
    int level = LibrarianWindow::Init();
    // Runs only on an opened window, once Opening has set the anchors and Init has restored the
    // saved geometry.
    if (Opened) resizer_.Resize();
    return level;
  }

  int TakeEvent() override {
    int level = LibrarianWindow::TakeEvent();
    // The drivers' notifications come as the toolkit's alert event; its session events are
    // received and ignored.
    if (EVENT() == KX_EVENT_BASE) {
      // The handler is given the packet count; when it answers true, that count's field is
      // redrawn.
      if (HandleMidiNotification(static_cast<UINT>(Hookwatch()), LOC_MIDIPacketCount)) {
        DISPLAY(ctl::LOC::MIDIPACKETCOUNT);
      }
      rt::SetProp(ctl::CONNECTBUTTON, PROP::Text, ConnectButtonText());
    }
    return level;
  }

  int TakeWindowEvent() override {
    int level = LibrarianWindow::TakeWindowEvent();
    switch (EVENT()) {
      case EVENT::OpenWindow:
        // The lists are filled first; a stored 0 means no device was chosen, so the list's own
        // selection stays.
        FillDeviceLists();
        if (GLO::MIDIInDevice != 0) rt::SetProp(ctl::INDEVICELIST, PROP::Selected, GLO::MIDIInDevice);
        if (GLO::MIDIOutDevice != 0) rt::SetProp(ctl::OUTDEVICELIST, PROP::Selected, GLO::MIDIOutDevice);
        DISPLAY();
        break;
      case EVENT::Timer:
        // The count shown is the number of replies waiting before this tick takes them off.
        LOC_MIDIPacketCount = static_cast<LONG>(RETURN_QUEUE.Records());
        DISPLAY(ctl::LOC::MIDIPACKETCOUNT);
        ProcessReturnQueue(ST, *this);
        // Set by Refresh: the posted CAB::NUMBER event re-reads the block's cab, XY state and
        // mode, once, after the list was requested.
        if (GLO::RefreshFlag) {
          POST(EVENT::Accepted, ctl::CAB::NUMBER);
          GLO::RefreshFlag = 0;
        }
        break;
      default:
        break;
    }
    return level;
  }

  int TakeAccepted() override {
    int level = LibrarianWindow::TakeAccepted();
    switch (FIELD()) {
      case ctl::INDEVICELIST:
        GLO::MIDIInDevice = static_cast<BYTE>(CHOICE(ctl::INDEVICELIST));
        break;
      case ctl::OUTDEVICELIST:
        GLO::MIDIOutDevice = static_cast<BYTE>(CHOICE(ctl::OUTDEVICELIST));
        break;
      case ctl::CONNECTBUTTON:
        UPDATE();
        if (GLO::MIDIConnected) {
          DisconnectMidi();
        } else {
          // A Refresh is posted to fetch the list; it does nothing if no output port opened.
          ConnectMidi(Window()->Frame(), CHOICE(ctl::INDEVICELIST), CHOICE(ctl::OUTDEVICELIST));
          POST(EVENT::Accepted, ctl::REFRESHBUTTON);
        }
        break;
      case ctl::CAB::NUMBER:
        // The block radio chose which block is asked about; the answers come back through the
        // return queue on later ticks.
        GetCabinetNumber(ST);
        GetCabinetXY(ST);
        GetCabinetMode(ST);
        break;
      case ctl::CAB::SWITCH:
        SetCabinetXY(ST);
        GetCabinetNumber(ST);
        GetCabinetMode(ST);
        break;
      case ctl::CAB::SIDE:
        GetCabinetNumber(ST);
        break;
      case ctl::REFRESHBUTTON:
        UPDATE();
        // Refresh needs an open output port; the list and packet count start from empty, so the
        // unit's answers rebuild the list.
        if (midilink::HMIDIOUT != nullptr) {
          CAB_QUEUE.Free();
          LOC_MIDIPacketCount = 0;
          RequestCabList(ST);
          GLO::RefreshFlag = 1;
          DISPLAY();
        }
        break;
      case ctl::CLOSEBUTTON:
        POST(EVENT::CloseWindow);
        break;
      case ctl::ABOUTBUTTON:
        UPDATE();
        AboutWindow();
        Reset();
        break;
      default:
        break;
    }
    return level;
  }

  int TakeNewSelection() override {
    int level = LibrarianWindow::TakeNewSelection();
    // A right click only moves the highlight for its menu: opening a menu must not change the
    // unit's sound. The menu's own "Select On Axe-FX" sends.
    if (KEYCODE() == KEY::MouseRight) return level;
    switch (FIELD()) {
      case ctl::ALLCABLIST:
        // List positions are CAB_QUEUE positions, and the row read stays current; CabToSend counts
        // from 0, so cab 1 goes as index 0.
        if (CAB_QUEUE.Get(static_cast<std::size_t>(CHOICE(ctl::ALLCABLIST)))) {
          GLO::CabToSend = CAB_QUEUE->CabNum - 1;
          SelectCabOnAxeFX(ST);
        }
        break;
      case ctl::FAVCABLIST:
        // ChooseFavourite also makes this cab the current row and highlights it in All Cabs.
        if (ChooseFavourite()) {
          GLO::CabToSend = FAV_QUEUE->CabNum - 1;
          SelectCabOnAxeFX(ST);
        }
        break;
      default:
        break;
    }
    return level;
  }

  int TakeFieldEvent() override {
    int level = LibrarianWindow::TakeFieldEvent();
    if (EVENT() == EVENT::Drop && FIELD() == ctl::SHEET1) {
      // A sent file is followed by a Refresh, so the list shows the slot's new cab.
      if (UploadDroppedCab(ST, DROPID())) POST(EVENT::Accepted, ctl::REFRESHBUTTON);
    } else if (EVENT() == EVENT::AlertKey && KEYCODE() == KEY::MouseRight) {
      if (FIELD() == ctl::ALLCABLIST) AllCabsMenu(ST, static_cast<std::size_t>(CHOICE(ctl::ALLCABLIST)));
      if (FIELD() == ctl::FAVCABLIST) {
        // The favourite becomes the current row before its menu opens, so the menu and a file
        // dropped next act on the same cab.
        ChooseFavourite();
        FavouritesMenu(ST, static_cast<std::size_t>(CHOICE(ctl::FAVCABLIST)));
      }
    }
    return level;
  }

 private:
  const rt::WindowDef& Definition() const override { return def_; }

  // The drivers' notifications are alerted here, and the resizer measures the designed
  // window, before the saved geometry is restored.
  void Opening() override {
    // Each notification is posted as an event and passed on; TakeEvent receives it as
    // KX_EVENT_BASE.
    for (UINT message : kMidiNotifications) WinAlert(message, std::nullopt, KX_ALERT_POST_EVENT | KX_ALERT_PASS_ON);
    SetAnchors();
    AddItem(resizer_);
  }

  // A favourite the user chose, by a click, a key or for its menu, becomes the current cab
  // row, as a cab chosen in "All Cabs" does, so that a file dropped next overwrites the cab
  // the user last chose; "All Cabs" highlights it too. False when no favourite is highlighted.
  bool ChooseFavourite() {
    if (!FAV_QUEUE.Get(static_cast<std::size_t>(CHOICE(ctl::FAVCABLIST)))) return false;
    HighlightCab(MakeCabCurrent(FAV_QUEUE->CabNum));
    return true;
  }

  // ReplyView
  void HighlightCab(std::size_t position) override {
    rt::SetProp(ctl::ALLCABLIST, PROP::Selected, static_cast<long long>(position));
  }
  void HighlightFavourite(std::size_t position) override {
    rt::SetProp(ctl::FAVCABLIST, PROP::Selected, static_cast<long long>(position));
  }
  void ShowCabSide(bool show) override {
    if (show) {
      UNHIDE(ctl::CAB::SIDE);
    } else {
      // When hidden, the side radio is redrawn, since the mode reply has just set CAB::Side to 0.
      HIDE(ctl::CAB::SIDE);
      DISPLAY(ctl::CAB::SIDE);
    }
  }
  void Display() override { DISPLAY(); }

  // Top controls keep place and size, the device group widens, the sheet grows both ways, and
  // bottom controls follow the bottom edge; some hold to the right.
  void SetAnchors() {
    using namespace Resize;
    resizer_.Init(*Window());
    resizer_.SetStrategy(ctl::MIDIDEVICEGROUP, FixLeft | FixTop, ConstantRight | LockHeight);
    for (int field : {ctl::MINIINPROMPT, ctl::INDEVICELIST, ctl::MIDIOUTPROMPT, ctl::OUTDEVICELIST, ctl::CAB::NUMBER,
                      ctl::CAB::SWITCH, ctl::CAB::SIDE, ctl::OFFSETGROUP}) {
      resizer_.SetStrategy(field, FixLeft | FixTop, LockWidth | LockHeight);
    }
    for (int field : {ctl::CONNECTBUTTON, ctl::REFRESHBUTTON})
      resizer_.SetStrategy(field, FixRight | FixTop, LockWidth | LockHeight);
    resizer_.SetStrategy(ctl::SHEET1, FixLeft | FixTop, ConstantRight | ConstantBottom);
    for (int field : {ctl::GLO::SAFETYMODE, ctl::ABOUTBUTTON})
      resizer_.SetStrategy(field, FixLeft | FixBottom, LockWidth | LockHeight);
    for (int field : {ctl::LOC::MIDIPACKETCOUNT, ctl::CLOSEBUTTON})
      resizer_.SetStrategy(field, FixRight | FixBottom, LockWidth | LockHeight);
  }

  Textrope ST;
  // Declared before def_, which is built from it, since members are initialised in declaration
  // order.
  LONG LOC_MIDIPacketCount = 0;
  WindowResizeClass resizer_;
  rt::WindowDef def_ = MainWindowDef(LOC_MIDIPacketCount);
};

}  // namespace

void Main() {
  MainWindow ThisWindow;
  ThisWindow.Run();
}
