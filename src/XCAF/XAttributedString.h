// Styled text as the clipboard shows it: the text and its runs of style. A run names only what
// it sets; the rest is the reader's default (plain, the view's colour and size).
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

struct XTextRun {
  int start = 0;   // in UTF-16 units of mText
  int length = 0;
  bool bold = false;
  bool italic = false;
  std::optional<QColor> color;
  double pointSize = 0;  // 0: the default size
};

struct XAttributedString {
  QString mText;
  std::vector<XTextRun> mRuns;  // in order, without gaps or overlaps
};

// A small RTF reader of our own: text, paragraphs, tabs, escaped and Unicode characters, and
// the run styles bold, italic, foreground colour (from the colour table) and size. Destinations
// it does not show (font and style tables, pictures, document information, "\*" groups) are
// skipped. Nothing when the bytes are not RTF.
std::optional<XAttributedString> ReadRTF(const char* inBytes, size_t inLength);
