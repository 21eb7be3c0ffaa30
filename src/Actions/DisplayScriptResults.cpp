#include "Actions/DisplayScriptResults.h"

#include <QRegularExpression>

#include "Actions/TextResultsWindowController.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Notifications/DesktopNotifications.h"

namespace {

QString WindowTitle(CFStringRef inTitle) {
  CFCS title(CopyLocalizedString(inTitle));
  return QStringLiteral("Quorvane - %1").arg(QStringFromCFString(title.Get()));
}

}  // namespace

void DisplayScriptResults(int inMode, CFStringRef inTitle, CFStringRef inDescription, CFStringRef inText) {
  const QString text = QStringFromCFString(inText);
  if (inMode == kDisplayResultsWindow) {
    CFCS description(inDescription ? CopyLocalizedString(inDescription) : NULL);
    TextResultsWindowController::CreateWithTitle(WindowTitle(inTitle), QStringFromCFString(description.Get()), text);
  } else if (inMode == kDisplayResultsBriefly) {
    if (GrowlApplicationBridge::IsGrowlRunning()) {
      CFCS title(CopyLocalizedString(inTitle));
      GrowlApplicationBridge::NotifyWithTitle(title.Get(), inText, CFSTR("Script Results"), 0, false);
    } else {
      TextResultsBrieflyWindowController::CreateWithTitle(WindowTitle(inTitle), text);
    }
  }
}
