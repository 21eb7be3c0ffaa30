#include "Utility/TypeAhead.h"

#include <QCollator>
#include <QRegularExpression>

#include "CoreFoundation/CFDate.h"

namespace {

// What a typed space stands for: the rest of the word with the separators after it, or, with
// case, the rest of a lower-case run (so "x c" finds XCode).
const QString kSpaceFragment = QStringLiteral(
    "(?:[\\p{L}\\p{N}]*[^\\p{L}\\p{N}]+|(?-i:[\\p{Ll}\\p{N}]*(?!\\p{Ll})))");

bool IsPrintable(UniChar inChar) {
  return inChar > 31 && inChar != 127 && !(inChar >= 0xF700 && inChar <= 0xF8FF);
}

// The typed text as a pattern anchored at the start of a name: every piece between spaces is
// quoted as literal text, whatever it holds.
QRegularExpression SpacePattern(const QString& inText) {
  QStringList pieces;
  for (const QString& piece : inText.split(QLatin1Char(' '))) pieces << QRegularExpression::escape(piece);
  return QRegularExpression(QStringLiteral("^(?i:") + pieces.join(kSpaceFragment) + QStringLiteral(")"),
                            QRegularExpression::UseUnicodePropertiesOption);
}

}  // namespace

void TypeAhead::CheckModifiers(UInt32 inModifierFlags) {
  if (inModifierFlags & mClearModifiers) Clear();
}

bool TypeAhead::AddCharacterIgnoringModifiers(UniChar inChar) {
  if (IsPrintable(inChar)) {
    const double now = CFAbsoluteTimeGetCurrent();
    if (now - mLastTypeAheadTime > kResetSeconds) Clear();
    mLastTypeAheadTime = now;
    mTypeAhead.append(QChar(inChar));
  } else {
    Clear();
  }
  return !mTypeAhead.isEmpty();
}

qsizetype TypeAhead::BestMatch(qsizetype inCount,
                               const std::function<std::optional<QString>(qsizetype)>& inNameAt) const {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::optional<QRegularExpression> pattern;
  if (mSpaceMagic && mTypeAhead.contains(QLatin1Char(' '))) {
    pattern = SpacePattern(mTypeAhead);
    // A pattern that will not compile finds nothing; the other rules still choose.
    if (!pattern->isValid()) pattern.reset();
  }
  qsizetype patternBest = -1, orderBest = -1, last = -1;
  QString patternName, orderName, lastName;
  for (qsizetype i = 0; i < inCount; ++i) {
    const std::optional<QString> name = inNameAt(i);
    if (!name) continue;
    if (pattern && pattern->match(*name).hasMatch() &&
        (patternBest < 0 || collator.compare(*name, patternName) < 0)) {
      patternBest = i;
      patternName = *name;
    }
    if (collator.compare(mTypeAhead, *name) <= 0 && (orderBest < 0 || collator.compare(*name, orderName) < 0)) {
      orderBest = i;
      orderName = *name;
    }
    if (last < 0 || collator.compare(*name, lastName) >= 0) {
      last = i;
      lastName = *name;
    }
  }
  if (patternBest >= 0) return patternBest;
  if (orderBest >= 0) return orderBest;
  return last;
}
