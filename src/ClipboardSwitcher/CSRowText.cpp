#include "ClipboardSwitcher/CSRowText.h"

#include <algorithm>

#include "XCAF/XCharacterBoundaries.h"

namespace csrowtext {

namespace {

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace

// Canonical decomposition without the combining marks, case-folded.
QString FoldedForSearch(const QString& inText) {
  const QString decomposed = inText.normalized(QString::NormalizationForm_D);
  QString folded;
  folded.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    const QChar::Category category = c.category();
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
      continue;
    folded.append(c);
  }
  return folded.toCaseFolded();
}

bool ContainsIgnoringCaseAndDiacritics(const QString& inText, const QString& inSearch) {
  return FoldedForSearch(inText).contains(FoldedForSearch(inSearch));
}

XAttributedString DisplayPart(const XAttributedString& inText, int inMaxLength, bool* outTruncated) {
  const QString& text = inText.mText;
  int start = 0, end = static_cast<int>(text.size());
  while (start < end && IsLineBreak(text.at(start))) ++start;
  while (end > start && IsLineBreak(text.at(end - 1))) --end;
  const QString trimmed = text.mid(start, end - start);
  const int cut = static_cast<int>(CharacterBoundaryAtOrBefore(trimmed, qsizetype(inMaxLength)));
  if (outTruncated) *outTruncated = cut < trimmed.size();
  XAttributedString part;
  part.mText = trimmed.left(cut);
  const int from = start, to = start + cut;
  for (const XTextRun& run : inText.mRuns) {
    const int runStart = std::max(run.start, from), runEnd = std::min(run.start + run.length, to);
    if (runEnd <= runStart) continue;
    XTextRun piece = run;
    piece.start = runStart - from;
    piece.length = runEnd - runStart;
    part.mRuns.push_back(piece);
  }
  return part;
}

QColor LightenedColor(const std::optional<QColor>& inColor) {
  const QColor rgb = (inColor ? *inColor : QColor(Qt::black)).toRgb();
  float hue, saturation, brightness, alpha;
  rgb.getHsvF(&hue, &saturation, &brightness, &alpha);
  return QColor::fromHsvF(hue, saturation, 0.6f + 0.4f * brightness, 1.0f);
}

QString LightenedRichText(const XAttributedString& inText) {
  const auto escaped = [&](int inStart, int inLength) {
    return inText.mText.mid(inStart, inLength).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
        .replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  };
  const auto span = [&](const QString& inStyle, int inStart, int inLength) {
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(inStyle, escaped(inStart, inLength));
  };
  const QString plain = QStringLiteral("color:%1").arg(LightenedColor(std::nullopt).name());
  QString html;
  int at = 0;
  for (const XTextRun& run : inText.mRuns) {
    if (run.start > at) html += span(plain, at, run.start - at);
    QString style = QStringLiteral("color:%1").arg(LightenedColor(run.color).name());
    if (run.bold) style += QStringLiteral(";font-weight:bold");
    if (run.italic) style += QStringLiteral(";font-style:italic");
    if (run.pointSize > 0) style += QStringLiteral(";font-size:%1pt").arg(run.pointSize);
    html += span(style, run.start, run.length);
    at = run.start + run.length;
  }
  if (at < inText.mText.size()) html += span(plain, at, static_cast<int>(inText.mText.size()) - at);
  return html;
}

}  // namespace csrowtext
