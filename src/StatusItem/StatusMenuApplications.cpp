#include "StatusItem/StatusMenuApplications.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include "CFMethods/CFContainer.h"
#include "Carbon/LaunchServices.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Utility/ApplicationCollection.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/ZXPreferences.h"

namespace StatusMenuApplications {

namespace {

int TagOf(const QAction* inAction) {
  bool ok = false;
  const int tag = inAction->data().toInt(&ok);
  return ok ? tag : 0;
}

QAction* ItemWithTag(QMenu& inMenu, int inTag) {
  for (QAction* action : inMenu.actions())
    if (TagOf(action) == inTag) return action;
  return nullptr;
}

bool SectionWanted() {
  return ZXPreferences::GetBool(kPref_StatusMenuIncludeApplications, kDefault_StatusMenuIncludeApplications);
}

XApplicationList Collect(UInt32 inApplications) {
  XApplicationList applications;
  CopyAllApplications(inApplications, applications, XApplicationList(), XApplicationList());
  applications.SortByName();
  return applications;
}

void LaunchPath(const QString& inPath) {
  CFCS path(CFStringCreateWithQString(inPath));
  CFContainer<CFURLRef> url(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path.Get(), kCFURLPOSIXPathStyle, false));
  if (url.IsValid()) LSOpenCFURLRef(url.Get(), NULL);
}

void LaunchRecent(const QString& inPath) {
  if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
    CFCS path(CFStringCreateWithQString(inPath));
    XRunningApplicationsList::RemoveRecentApplication(XApplicationIdentifier(path.Get()));
  } else {
    LaunchPath(inPath);
  }
}

}  // namespace

void AddSection(QMenu& ioMenu, QObject* inContext) {
  ioMenu.addSeparator()->setData(kTagSectionStart);
  const struct {
    const char* title;
    int tag;
    UInt32 applications;
  } submenus[] = {
      {"Recent Applications", kTagRecent, kCollectRecentApplications},
      {"Running Applications", kTagRunning, kCollectRunningApplications},
      {"Applications", kTagApplications, kCollectApplicationsFolders},
      {"Utilities", kTagUtilities, kCollectUtilitiesFolders},
  };
  for (const auto& submenu : submenus) {
    auto* menu = new QMenu(QString::fromUtf8(submenu.title));
    QObject::connect(&ioMenu, &QObject::destroyed, menu, [menu] { delete menu; });
    menu->menuAction()->setData(submenu.tag);
    if (submenu.tag == kTagRecent) {
      menu->addSeparator()->setData(kTagFixed);
      QAction* clear = menu->addAction(QStringLiteral("Clear Recent Applications"));
      clear->setData(kTagFixed);
      QObject::connect(clear, &QAction::triggered, inContext, [] {
        qvcf::SafeCall("doClearRecentApplications", [] { XRunningApplicationsList::ClearRecentApplications(); });
      });
    }
    const int tag = submenu.tag;
    const UInt32 applications = submenu.applications;
    QMenu* owner = &ioMenu;
    QObject::connect(menu, &QMenu::aboutToShow, inContext, [owner, tag, applications] {
      qvcf::SafeCall("menuNeedsUpdate", [&] { FillMenuWithTag(*owner, tag, applications); });
    });
    ioMenu.addMenu(menu);
  }
  ioMenu.addSeparator()->setData(kTagSectionEnd);
}

void ShowOrHideSection(QMenu& ioMenu) {
  const bool wanted = SectionWanted();
  for (int tag : {kTagSectionStart, kTagRecent, kTagRunning, kTagApplications, kTagUtilities, kTagSectionEnd})
    if (QAction* item = ItemWithTag(ioMenu, tag)) item->setVisible(wanted);
}

void FillMenuWithTag(QMenu& ioMenu, int inTag, UInt32 inApplications) {
  QAction* item = ItemWithTag(ioMenu, inTag);
  if (!item || !item->menu()) return;
  if (!SectionWanted()) {
    item->setVisible(false);
    return;
  }
  QMenu& submenu = *item->menu();
  for (QAction* action : submenu.actions())
    if (TagOf(action) != kTagFixed) {
      submenu.removeAction(action);
      delete action;
    }
  XApplicationList applications = Collect(inApplications);
  const QList<QAction*> kept = submenu.actions();
  QAction* before = kept.isEmpty() ? nullptr : kept.front();
  const bool recent = inApplications == kCollectRecentApplications;
  for (CFIndex i = 0; i < applications.GetCount(); ++i) {
    XApplicationIdentifier& application = applications[i];
    auto* action = new QAction(ApplicationDisplayName(application), &submenu);
    action->setIcon(application.GetIconImage());
    const QString path = application.GetPath() ? QStringFromCFString(application.GetPath()) : QString();
    QObject::connect(action, &QAction::triggered, &submenu, [path, recent] {
      qvcf::SafeCall("doLaunchApplication", [&] { recent ? LaunchRecent(path) : LaunchPath(path); });
    });
    submenu.insertAction(before, action);
  }
  // Clearing is offered only when there is something to clear.
  if (recent)
    for (QAction* action : submenu.actions())
      if (TagOf(action) == kTagFixed && !action->isSeparator()) action->setEnabled(applications.GetCount() > 0);
  item->setVisible(true);
}

}  // namespace StatusMenuApplications
