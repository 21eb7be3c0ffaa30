// The text of a clipboard row: the search that ignores case and diacritics, the shown part of a
// clipboard's styled text (without the line breaks around it, cut at a character boundary), and
// the lighter colours it is shown in on the dark rows.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "XCAF/XAttributedString.h"

namespace csrowtext {

// The longest text a row shows, in UTF-16 units.
inline constexpr int kMaxDisplayLength = 1000;

// Whether inText holds inSearch, ignoring case and diacritics ("Cafe" finds "CAFÉ").
bool ContainsIgnoringCaseAndDiacritics(const QString& inText, const QString& inSearch);
// The text as that search compares it: without its diacritics, case-folded. A text searched
// again and again is folded once: FoldedForSearch(text).contains(FoldedForSearch(search)).
QString FoldedForSearch(const QString& inText);

// The text without carriage returns and line feeds at its start and end, cut to at most
// inMaxLength units where a character (a grapheme: a letter with its accents, an emoji with its
// modifiers, a surrogate pair) ends. The runs follow the text.
XAttributedString DisplayPart(const XAttributedString& inText, int inMaxLength, bool* outTruncated);

// The same hue and saturation, brightness 0.6 + 0.4 x brightness, opaque; no colour is black.
QColor LightenedColor(const std::optional<QColor>& inColor);

// Rich text for a label: every run in its lightened colour, bold, italic and size; the text
// between runs in the lightened default colour.
QString LightenedRichText(const XAttributedString& inText);

}  // namespace csrowtext
