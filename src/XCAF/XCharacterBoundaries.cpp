#include "XCAF/XCharacterBoundaries.h"

#include <QTextBoundaryFinder>

#include "CoreFoundation/CFQt.h"

qsizetype CharacterBoundaryAtOrBefore(const QString& inText, qsizetype inIndex) {
  if (inIndex >= inText.size()) return inText.size();
  if (inIndex <= 0) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, inText);
  finder.setPosition(inIndex);
  if (finder.isAtBoundary()) return inIndex;
  const qsizetype previous = finder.toPreviousBoundary();
  return previous < 0 ? 0 : previous;
}

CFIndex CharacterBoundaryAtOrBefore(CFStringRef inText, CFIndex inIndex) {
  return CharacterBoundaryAtOrBefore(QStringFromCFString(inText), qsizetype(inIndex));
}
