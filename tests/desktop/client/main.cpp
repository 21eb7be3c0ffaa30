// A client for the desktop tests: opens windows with the given titles and class, writes every key
// and click it receives to the log, answers WM_DELETE_WINDOW (or refuses to, to stand in for a
// program that asks about unsaved work) and quits when its last window has closed.
//
//   qv-desktop-test-client --log FILE [--class INSTANCE,CLASS] [--refuse-close]
//                          [--dock-top HEIGHT] [--window-type TITLE,TYPE...]
//                          --window TITLE [--window TITLE...]
//
// A window type is the end of an EWMH type name ("dialog", "utility"); windows without one are
// normal windows. With --menu the first window has a menu bar (File: Save Ctrl+S, Export...
// Ctrl+Shift+E, Recent > Notes; Edit: Copy Ctrl+C) and buttons below it (push buttons "OK",
// disabled, and "Done", a check box "Wrap", a radio button "Small" and a toggle button "Bold",
// none taking the keyboard focus), and accessibility is on, so that the menus and buttons can be
// read and pressed over AT-SPI.
//
// Log lines: "ready TITLE 0xWINDOW", "key TITLE KEYCODE TEXT", "keyup TITLE KEYCODE",
// "text TITLE TEXT" (what dead keys composed), "click TITLE BUTTON X Y", "wheel TITLE DX DY"
// (in steps of 120 per line), "close TITLE", "refused TITLE", "quit", "paste TITLE TEXT" (the
// clipboard's text at Control+V), "menu TITLE ITEM" (a menu item chosen), "pressed TITLE BUTTON"
// (a button clicked, or a check box, radio or toggle button changed), and first "startup-id ID"
// when it was started with one. TEXT, ITEM and BUTTON are percent-encoded.
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QAbstractButton>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QFile gLog;

void Log(const QString& inLine) {
  gLog.write(inLine.toUtf8() + '\n');
  gLog.flush();
}

QString Encoded(const QString& inText) { return QString::fromLatin1(QUrl::toPercentEncoding(inText)); }

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* inName) {
  xcb_connection_t* c = Connection();
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(inName)), inName);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

void SetProperty(WId inWindow, xcb_atom_t inProperty, xcb_atom_t inType, int inFormat, const void* inData,
                 uint32_t inCount) {
  xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(inWindow), inProperty, inType,
                      static_cast<uint8_t>(inFormat), inCount, inData);
}

std::vector<QWidget*> gWindows;

void QuitAfterLastWindow() {
  for (QWidget* window : gWindows)
    if (window->isVisible()) return;
  qApp->quit();
}

class TestWindow : public QWidget {
 public:
  TestWindow(const QString& inTitle, bool inRefuseClose) : mTitle(inTitle), mRefuseClose(inRefuseClose) {
    setWindowTitle(inTitle);
    setFocusPolicy(Qt::StrongFocus);
    // Keys go through the input method, as in a text field: dead keys compose.
    setAttribute(Qt::WA_InputMethodEnabled);
    resize(320, 200);
  }

 protected:
  void keyPressEvent(QKeyEvent* inEvent) override {
    Log(QString("key %1 %2 %3").arg(Encoded(mTitle)).arg(inEvent->nativeScanCode()).arg(Encoded(inEvent->text())));
    // Control+V pastes the clipboard's text, as an editor does.
    if (inEvent->key() == Qt::Key_V && inEvent->modifiers() == Qt::ControlModifier)
      Log(QString("paste %1 %2").arg(Encoded(mTitle)).arg(Encoded(QGuiApplication::clipboard()->text())));
  }
  void inputMethodEvent(QInputMethodEvent* inEvent) override {
    if (!inEvent->commitString().isEmpty())
      Log(QString("text %1 %2").arg(Encoded(mTitle)).arg(Encoded(inEvent->commitString())));
  }
  void keyReleaseEvent(QKeyEvent* inEvent) override {
    Log(QString("keyup %1 %2").arg(Encoded(mTitle)).arg(inEvent->nativeScanCode()));
  }
  void mousePressEvent(QMouseEvent* inEvent) override {
    Log(QString("click %1 %2 %3 %4")
            .arg(Encoded(mTitle))
            .arg(static_cast<int>(inEvent->button()))
            .arg(qRound(inEvent->globalPosition().x()))
            .arg(qRound(inEvent->globalPosition().y())));
  }
  void wheelEvent(QWheelEvent* inEvent) override {
    Log(QString("wheel %1 %2 %3").arg(Encoded(mTitle)).arg(inEvent->angleDelta().x()).arg(inEvent->angleDelta().y()));
  }
  void closeEvent(QCloseEvent* inEvent) override {
    if (mRefuseClose) {
      Log("refused " + Encoded(mTitle));
      inEvent->ignore();
      return;
    }
    Log("close " + Encoded(mTitle));
    inEvent->accept();
    QTimer::singleShot(0, qApp, [] { QuitAfterLastWindow(); });
  }
  void showEvent(QShowEvent*) override {
    if (mAnnounced) return;
    mAnnounced = true;
    Log(QString("ready %1 0x%2").arg(Encoded(mTitle)).arg(winId(), 0, 16));
  }

 private:
  QString mTitle;
  bool mRefuseClose;
  bool mAnnounced = false;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  bool withMenu = false;
  for (int i = 1; i < argc; ++i) withMenu = withMenu || std::strcmp(argv[i], "--menu") == 0;
  if (withMenu) qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  // Read before Qt takes it for the first window.
  const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  QStringList titles;
  QString logPath, instanceName = "qv-desktop-test-client", className = "QvDesktopTestClient";
  bool refuseClose = false;
  int dockTop = 0;
  QMap<QString, QString> windowTypes;
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    QString value = i + 1 < args.size() ? args[i + 1] : QString();
    if (arg == "--log") logPath = value, ++i;
    else if (arg == "--window") titles << value, ++i;
    else if (arg == "--dock-top") dockTop = value.toInt(), ++i;
    else if (arg == "--refuse-close") refuseClose = true;
    else if (arg == "--menu") withMenu = true;
    else if (arg == "--window-type") windowTypes.insert(value.section(',', 0, 0), value.section(',', 1, 1)), ++i;
    else if (arg == "--class") {
      instanceName = value.section(',', 0, 0);
      className = value.section(',', 1, 1);
      ++i;
    }
  }
  gLog.setFileName(logPath);
  if (logPath.isEmpty() || !gLog.open(QIODevice::WriteOnly | QIODevice::Append)) return 2;
  if (!startupId.isEmpty()) Log("startup-id " + QString::fromUtf8(startupId));
  if (!Connection()) return 3;

  QByteArray wmClass = instanceName.toUtf8() + '\0' + className.toUtf8() + '\0';
  std::vector<std::unique_ptr<TestWindow>> windows;
  for (const QString& title : titles) {
    auto window = std::make_unique<TestWindow>(title, refuseClose);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    WId id = window->winId();  // the native window exists from here on
    SetProperty(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.constData(), static_cast<uint32_t>(wmClass.size()));
    if (windowTypes.contains(title)) {
      const QByteArray name = "_NET_WM_WINDOW_TYPE_" + windowTypes.value(title).toUpper().toLatin1();
      const xcb_atom_t type = Atom(name.constData());
      SetProperty(id, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, &type, 1);
    }
    if (withMenu && windows.empty()) {
      auto* bar = new QMenuBar(window.get());
      QMenu* file = bar->addMenu("File");
      file->addAction("Save")->setShortcut(QKeySequence("Ctrl+S"));
      file->addAction("Export...")->setShortcut(QKeySequence("Ctrl+Shift+E"));
      file->addSeparator();
      file->addMenu("Recent")->addAction("Notes");
      bar->addMenu("Edit")->addAction("Copy")->setShortcut(QKeySequence("Ctrl+C"));
      bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
      const QString windowTitle = title;
      // Each item says when it is chosen, however that happens (a click, a shortcut, AT-SPI).
      for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
          if (!action->menu() && !action->isSeparator())
            QObject::connect(action, &QAction::triggered, [windowTitle, action] {
              Log(QString("menu %1 %2").arg(Encoded(windowTitle)).arg(Encoded(action->text())));
            });
      auto* disabled = new QPushButton("OK", window.get());
      disabled->setEnabled(false);
      auto* toggle = new QPushButton("Bold", window.get());
      toggle->setCheckable(true);
      const QList<QAbstractButton*> buttons{disabled, new QPushButton("Done", window.get()),
                                            new QCheckBox("Wrap", window.get()), new QRadioButton("Small", window.get()),
                                            toggle};
      int y = bar->sizeHint().height() + 4;
      for (QAbstractButton* button : buttons) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(8, y, 120, 24);
        y += 28;
        // A check box, radio or toggle button pressed over AT-SPI changes its state without a
        // click: those say when their state changes, the others when they are clicked.
        const auto logPress = [windowTitle, button] {
          Log(QString("pressed %1 %2").arg(Encoded(windowTitle)).arg(Encoded(button->text())));
        };
        if (button->isCheckable())
          QObject::connect(button, &QAbstractButton::toggled, logPress);
        else
          QObject::connect(button, &QAbstractButton::clicked, logPress);
      }
    }
    window->show();
    windows.push_back(std::move(window));
  }
  std::unique_ptr<QWidget> dock;
  if (dockTop > 0) {
    dock = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    QRect screen = app.primaryScreen()->geometry();
    dock->setGeometry(0, 0, screen.width(), dockTop);
    WId id = dock->winId();
    uint32_t strut[12] = {0, 0, static_cast<uint32_t>(dockTop), 0, 0, 0, 0, 0, 0, static_cast<uint32_t>(screen.width() - 1), 0, 0};
    SetProperty(id, Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, strut, 12);
    SetProperty(id, Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, strut, 4);
    xcb_atom_t dockType = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    SetProperty(id, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, &dockType, 1);
    SetProperty(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.constData(), static_cast<uint32_t>(wmClass.size()));
    dock->show();
    Log(QString("ready dock 0x%1").arg(id, 0, 16));
  }
  // The dock is no "last window": the client ends with its titled windows.
  app.setQuitOnLastWindowClosed(false);
  for (const auto& window : windows) gWindows.push_back(window.get());
  int status = app.exec();
  Log("quit");
  return status;
}
