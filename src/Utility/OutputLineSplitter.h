// Cuts a child's output stream into lines for the log, each of a bounded length, however the
// stream comes in chunks and however long its lines are. What is kept between chunks never
// grows beyond one bounded line.
#pragma once

#include <QByteArray>
#include <functional>

class OutputLineSplitter {
 public:
  static constexpr qsizetype kMaxLineBytes = 512;
  // A line without its line break; cut says it went on beyond the bound (and that the rest, up
  // to its line break, was dropped). A cut line ends on a whole UTF-8 character.
  using LineHandler = std::function<void(const QByteArray& inLine, bool inCut)>;

  explicit OutputLineSplitter(LineHandler inHandler) : mHandler(std::move(inHandler)) {}

  // An empty chunk ends the stream: a last line without a line break is handed on too.
  void Add(const QByteArray& inChunk);

 private:
  void Take(QByteArrayView inBytes);
  void EndLine();

  LineHandler mHandler;
  QByteArray mLine;
  bool mCut = false;
};
