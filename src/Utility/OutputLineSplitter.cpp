#include "Utility/OutputLineSplitter.h"

namespace {

bool IsUTF8Continuation(char inByte) { return (static_cast<unsigned char>(inByte) & 0xC0) == 0x80; }

// Drops a character that a cut left incomplete at the end.
void ChopIncompleteCharacter(QByteArray& ioLine) {
  qsizetype lead = ioLine.size();
  while (lead > 0 && ioLine.size() - lead < 4 && IsUTF8Continuation(ioLine[lead - 1])) --lead;
  if (lead == 0) return;
  const auto first = static_cast<unsigned char>(ioLine[lead - 1]);
  const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (ioLine.size() - (lead - 1) < length) ioLine.truncate(lead - 1);
}

}  // namespace

void OutputLineSplitter::Add(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) {
    if (!mLine.isEmpty() || mCut) EndLine();
    return;
  }
  QByteArrayView rest(inChunk);
  for (qsizetype end; (end = rest.indexOf('\n')) >= 0; rest = rest.sliced(end + 1)) {
    Take(rest.first(end));
    EndLine();
  }
  Take(rest);
}

void OutputLineSplitter::Take(QByteArrayView inBytes) {
  if (mCut) return;
  const qsizetype room = kMaxLineBytes - mLine.size();
  if (inBytes.size() <= room) {
    mLine += inBytes;
    return;
  }
  mLine += inBytes.first(room);
  ChopIncompleteCharacter(mLine);
  mCut = true;
}

void OutputLineSplitter::EndLine() {
  if (mLine.endsWith('\r')) mLine.chop(1);
  mHandler(mLine, mCut);
  mLine.clear();
  mCut = false;
}
