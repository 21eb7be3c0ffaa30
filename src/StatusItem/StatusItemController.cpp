#include "StatusItem/StatusItemController.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <cmath>
#include <utility>

#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerList.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "StatusItem/StatusMenuApplications.h"
#include "Utility/ApplicationURLs.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/ZXPreferences.h"

namespace {

StatusItemController* gController = NULL;

// Tags of the fixed items of the form "StatusItem".
enum : int {
  kTagTitle = -60,
  kTagOpenEditor = -59,
  kTagPlaceholder = -88,
  kTagHiddenFirst = -11,
  kTagHiddenSecond = -12,
  kTagEntriesStart = -13,
  kTagEntriesEnd = -14,
  kTagQuit = -70,
};

// The status item's images: the engine's mark, its spokes turned a little further in each frame.
QIcon PaintStatusImage(int inFrame) {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(11, 11);
  painter.rotate(inFrame * 18.0);
  painter.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int spoke = 0; spoke < 4; ++spoke) {
    painter.drawLine(QPointF(0, 4), QPointF(0, 9));
    painter.rotate(90);
  }
  painter.setBrush(inFrame == 0 ? QColor(40, 40, 40) : QColor(200, 60, 40));
  painter.drawEllipse(QPointF(0, 0), 3, 3);
  return QIcon(pixmap);
}

QAction* AddItem(QMenu& ioMenu, const QString& inTitle, int inTag) {
  QAction* action = ioMenu.addAction(inTitle);
  action->setData(inTag);
  return action;
}

QAction* AddSeparator(QMenu& ioMenu, int inTag) {
  QAction* action = ioMenu.addSeparator();
  action->setData(inTag);
  return action;
}

int TagOf(const QAction* inAction) {
  bool ok = false;
  const int tag = inAction->data().toInt(&ok);
  return ok ? tag : 0;
}

QString StringOf(CFStringRef inCopied) {
  if (!inCopied) return QString();
  const QString result = QStringFromCFString(inCopied);
  CFRelease(inCopied);
  return result;
}

void AddEntryOfTrigger(const UInt32& inSerial, TBaseTrigger* const& inTrigger, void* inContext) {
  auto& entries = *static_cast<std::vector<StatusMenuEntry>*>(inContext);
  if (!inTrigger->IsRegistered()) return;
  MMacro* macro = inTrigger->GetMacro();
  if (!macro) return;
  StatusMenuEntry entry;
  entry.name = StringOf(macro->GetName());
  if (MMacroGroup* group = macro->GetGroup()) entry.groupName = StringOf(group->GetName());
  entry.triggerSerial = inSerial;
  TTriggerList& triggers = macro->GetTriggers();
  for (CFIndex i = 0; i < triggers.GetCount(); ++i)
    if (THotKeyTrigger* hotKey = triggers.Get(i)->GetHotKeyTrigger()) {
      entry.keyEquivalent = StringOf(hotKey->CopyHotKeyString(false));
      break;
    }
  entries.push_back(std::move(entry));
}

TBaseTrigger* FindStatusMenuTrigger(UInt32 inSerial) {
  TBaseTriggerTypeManager* manager = TTriggerManagerDomain::GetManager(kTrigger_StatusMenu);
  XAssert( manager );
  if (!manager) return NULL;
  TBaseTrigger* trigger = manager->GetTrigger(inSerial);
  XAssert( trigger );
  return trigger;
}

}  // namespace

std::vector<StatusMenuEntry> CollectStatusMenuEntries() {
  std::vector<StatusMenuEntry> entries;
  if (TBaseTriggerTypeManager* manager = TTriggerManagerDomain::GetManager(kTrigger_StatusMenu))
    manager->ForEachTrigger(AddEntryOfTrigger, &entries);
  return entries;
}

StatusItemController::StatusItemController() {
  for (int frame = 0; frame <= 4; ++frame) mImages.push_back(PaintStatusImage(frame));
  BuildMenu();
  mStatusItem = new QSystemTrayIcon(this);
  mStatusItem->setContextMenu(mStatusMenu.get());
  mStatusItem->setToolTip(QStringLiteral("Quorvane Engine"));
  QObject::connect(mStatusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason inReason) {
    // A left click opens the menu too, as the status item's only use is its menu.
    if (inReason == QSystemTrayIcon::Trigger)
      qvcf::SafeCall("StatusItemController activated", [this] {
        mainMenuNeedsUpdate();
        mStatusMenu->popup(mStatusItem->geometry().center());
      });
  });
  setIconNormal();
  // Once a run: the item comes and goes with the editor's setting.
  static bool sToldNoTray = false;
  if (!QSystemTrayIcon::isSystemTrayAvailable() && !std::exchange(sToldNoTray, true))
    XLog("always", CFSTR("The desktop has no tray: the status item shows nowhere"));
  mStatusItem->show();
  gController = this;
}

StatusItemController::~StatusItemController() {
  if (gController == this) gController = NULL;
  stop();
}

StatusItemController* StatusItemController::Shared() { return gController; }

void StatusItemController::BuildMenu() {
  mStatusMenu = std::make_unique<QMenu>();
  QMenu& menu = *mStatusMenu;
  AddItem(menu, QStringLiteral("%@ is running"), kTagTitle)->setEnabled(false);
  AddItem(menu, QStringLiteral("No macros in this menu"), kTagPlaceholder)->setEnabled(false);
  AddSeparator(menu, kTagEntriesStart);
  AddSeparator(menu, kTagEntriesEnd);
  StatusMenuApplications::AddSection(menu, this);
  QObject::connect(AddItem(menu, QStringLiteral("Open Quorvane…"), kTagOpenEditor), &QAction::triggered, this,
                   [] { qvcf::SafeCall("StatusItemController doLaunchZembrix", [] { OpenEditorApplication(); }); });
  AddItem(menu, QStringLiteral("Preferences…"), kTagHiddenFirst);
  AddItem(menu, QStringLiteral("Help"), kTagHiddenSecond);
  AddSeparator(menu, 0);
  QObject::connect(AddItem(menu, QStringLiteral("Quit Quorvane Engine"), kTagQuit), &QAction::triggered, this,
                   [] { QCoreApplication::quit(); });
  QObject::connect(&menu, &QMenu::aboutToShow, this,
                   [this] { qvcf::SafeCall("StatusItemController menuNeedsUpdate", [this] { mainMenuNeedsUpdate(); }); });
}

QAction* StatusItemController::ItemWithTag(int inTag) const {
  for (QAction* action : mStatusMenu->actions())
    if (TagOf(action) == inTag) return action;
  return nullptr;
}

void StatusItemController::mainMenuNeedsUpdate() {
  int stored = kDefault_StatusMenuDisplayType;
  ZXPreferences::GetInt(kPref_StatusMenuDisplayType, &stored, kDefault_StatusMenuDisplayType);
  const StatusMenuDisplayType type = ClampStatusMenuDisplayType(stored);
  mEntries = CollectStatusMenuEntries();
  SortStatusMenuEntries(mEntries, type);

  QMenu& menu = *mStatusMenu;
  if (QAction* title = ItemWithTag(kTagTitle)) {
    if (mTitleFormat.isEmpty()) mTitleFormat = title->text();
    title->setText(QString(mTitleFormat).replace(QStringLiteral("%@"), QStringLiteral("Quorvane Engine")));
  }
  if (QAction* open = ItemWithTag(kTagOpenEditor)) open->setVisible(true);
  while (QAction* placeholder = ItemWithTag(kTagPlaceholder)) {
    menu.removeAction(placeholder);
    delete placeholder;
  }
  StatusMenuApplications::ShowOrHideSection(menu);
  for (int tag : {kTagHiddenFirst, kTagHiddenSecond, kTagEntriesStart, kTagEntriesEnd})
    if (QAction* item = ItemWithTag(tag)) item->setVisible(false);

  // Everything between the markers goes.
  QAction* start = ItemWithTag(kTagEntriesStart);
  QAction* end = ItemWithTag(kTagEntriesEnd);
  XAssert( start && end );
  if (!start || !end) return;
  const QList<QAction*> actions = menu.actions();
  bool between = false;
  for (QAction* action : actions) {
    if (action == start) {
      between = true;
      continue;
    }
    if (action == end) break;
    if (between) {
      menu.removeAction(action);
      delete action;
    }
  }
  for (QPointer<QMenu>& submenu : mGroupMenus) delete submenu.data();
  mGroupMenus.clear();

  const std::vector<StatusMenuItem> items = BuildStatusMenuItems(mEntries, type);
  auto makeEntry = [this](const StatusMenuItem& inItem, QObject* inParent) {
    auto* action = new QAction(inParent);
    QString text = QString(inItem.indentation, QChar(' ')).repeated(4) + inItem.title;
    text.replace(QChar('&'), QStringLiteral("&&"));
    if (!inItem.keyEquivalent.isEmpty()) text += QChar('\t') + inItem.keyEquivalent;
    action->setText(text);
    action->setData(inItem.tag);
    const int tag = inItem.tag;
    QObject::connect(action, &QAction::triggered, this, [this, tag] {
      qvcf::SafeCall("StatusItemController doTriggerItem", [this, tag] {
        doTriggerItem(tag, QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
      });
    });
    return action;
  };
  for (const StatusMenuItem& item : items) {
    switch (item.kind) {
      case StatusMenuItem::Kind::Heading: {
        auto* heading = new QAction(item.title, &menu);
        heading->setEnabled(false);
        menu.insertAction(end, heading);
        break;
      }
      case StatusMenuItem::Kind::Entry: menu.insertAction(end, makeEntry(item, &menu)); break;
      case StatusMenuItem::Kind::Group: {
        auto* submenu = new QMenu(item.title);
        for (const StatusMenuItem& entry : item.submenu) submenu->addAction(makeEntry(entry, submenu));
        menu.insertAction(end, submenu->menuAction());
        mGroupMenus.emplace_back(submenu);
        break;
      }
    }
  }
  end->setVisible(!mEntries.empty());
}

void StatusItemController::doTriggerItem(int inTag, bool inOptionHeld) {
  if (inTag < 0 || size_t(inTag) >= mEntries.size()) {
    XAssert( false );
    return;
  }
  TBaseTrigger* trigger = FindStatusMenuTrigger(mEntries[size_t(inTag)].triggerSerial);
  if (!trigger) return;
  if (inOptionHeld) {
    MMacro* macro = trigger->GetMacro();
    XAssert( macro );
    if (macro) macro->EditMacro();
    return;
  }
  trigger->Fire();
}

void StatusItemController::ShowIcon(int inIndex) {
  if (mStatusItem) mStatusItem->setIcon(mImages[size_t(inIndex)]);
}

void StatusItemController::setIconNormal() {
  mAnimation.Reset();
  ShowIcon(0);
}

void StatusItemController::setIconNext() { ShowIcon(mAnimation.Next()); }

void StatusItemController::startRotatingIcon() {
  setIconNext();
  mStopNow = false;
  if (!mTimer)
    mTimer = std::make_unique<qvcf::RunLoopTimer>(
        [this] { qvcf::SafeCall("StatusItemController rotateIcon", [this] { rotateIcon(); }); });
  mTimer->Cancel();
  mTimer->Schedule(kRotationInterval, kRotationInterval);
}

void StatusItemController::stopRotatingIcon() { mStopNow = true; }

void StatusItemController::rotateIcon() {
  if (mStopNow) {
    mTimer->Cancel();
    setIconNormal();
  } else {
    setIconNext();
  }
}

void StatusItemController::stop() {
  if (mTimer) mTimer->Cancel();
  if (mStatusItem) {
    mStatusItem->hide();
    delete mStatusItem;
    mStatusItem = nullptr;
  }
  mEntries.clear();
}
