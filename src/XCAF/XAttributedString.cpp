#include "XCAF/XAttributedString.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

struct RTFState {
  bool bold = false;
  bool italic = false;
  int colorIndex = 0;  // 0: the default colour
  int halfPoints = 0;  // 0: the default size
  int unicodeSkip = 1;
  bool skip = false;   // inside a destination that is not shown
};

bool SameStyle(const XTextRun& inRun, const RTFState& inState, const std::vector<QColor>& inColors) {
  std::optional<QColor> color;
  if (inState.colorIndex > 0 && size_t(inState.colorIndex) < inColors.size()) color = inColors[inState.colorIndex];
  return inRun.bold == inState.bold && inRun.italic == inState.italic && inRun.color == color &&
         inRun.pointSize == inState.halfPoints / 2.0;
}

class RTFReader {
 public:
  RTFReader(const char* inBytes, size_t inLength) : mBytes(inBytes), mEnd(inBytes + inLength), mPos(inBytes) {}

  std::optional<XAttributedString> Read() {
    static const char kMagic[] = "{\\rtf";
    if (size_t(mEnd - mBytes) < sizeof kMagic - 1 || std::memcmp(mBytes, kMagic, sizeof kMagic - 1) != 0)
      return std::nullopt;
    mStack.push_back(RTFState());
    while (mPos < mEnd && !mStack.empty()) {
      const char c = *mPos++;
      if (c == '{') {
        mStack.push_back(mStack.back());
        mGroupStart = true;
      } else if (c == '}') {
        if (mInColorTable && mStack.size() == mColorTableDepth) mInColorTable = false;
        mStack.pop_back();
        mGroupStart = false;
      } else if (c == '\\') {
        ReadControl();
      } else if (c == '\r' || c == '\n') {
        // Line breaks in the file are no part of the text.
      } else {
        mGroupStart = false;
        if (mInColorTable) {
          if (c == ';') FinishColor();
        } else {
          AppendChar(QChar::fromLatin1(c));
        }
      }
    }
    return mResult;
  }

 private:
  RTFState& State() { return mStack.back(); }

  void AppendChar(QChar inChar) {
    if (State().skip) return;
    std::vector<XTextRun>& runs = mResult.mRuns;
    if (runs.empty() || !SameStyle(runs.back(), State(), mColors)) {
      XTextRun run;
      run.start = mResult.mText.size();
      run.bold = State().bold;
      run.italic = State().italic;
      if (State().colorIndex > 0 && size_t(State().colorIndex) < mColors.size()) run.color = mColors[State().colorIndex];
      run.pointSize = State().halfPoints / 2.0;
      runs.push_back(run);
    }
    mResult.mText.append(inChar);
    ++runs.back().length;
  }

  void FinishColor() {
    mColors.push_back(mColorSet ? QColor(mRed, mGreen, mBlue) : QColor());
    mRed = mGreen = mBlue = 0;
    mColorSet = false;
  }

  void ReadControl() {
    if (mPos >= mEnd) return;
    const char c = *mPos;
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++mPos;
      if (c == '\'') {
        if (mEnd - mPos >= 2) {
          const std::string hex(mPos, 2);
          mPos += 2;
          AppendChar(QChar::fromLatin1(char(std::strtol(hex.c_str(), nullptr, 16))));
        }
      } else if (c == '*') {
        State().skip = true;
      } else if (c == '~') {
        AppendChar(QChar(0x00A0));
      } else if (c == '\\' || c == '{' || c == '}') {
        AppendChar(QChar::fromLatin1(c));
      } else if (c == '\r' || c == '\n') {
        AppendChar(QChar('\n'));
      }
      mGroupStart = false;
      return;
    }
    std::string word;
    while (mPos < mEnd && std::isalpha(static_cast<unsigned char>(*mPos))) word += *mPos++;
    bool hasParameter = false;
    long parameter = 0;
    bool negative = false;
    if (mPos < mEnd && *mPos == '-') {
      negative = true;
      ++mPos;
    }
    while (mPos < mEnd && std::isdigit(static_cast<unsigned char>(*mPos))) {
      hasParameter = true;
      parameter = parameter * 10 + (*mPos++ - '0');
      if (parameter > 100000000) parameter = 100000000;
    }
    if (negative) parameter = -parameter;
    if (mPos < mEnd && *mPos == ' ') ++mPos;  // the delimiter belongs to the word
    const bool atGroupStart = mGroupStart;
    mGroupStart = false;
    Apply(word, hasParameter, parameter, atGroupStart);
  }

  void Apply(const std::string& inWord, bool inHasParameter, long inParameter, bool inAtGroupStart) {
    RTFState& state = State();
    const bool on = !inHasParameter || inParameter != 0;
    if (inWord == "b") state.bold = on;
    else if (inWord == "i") state.italic = on;
    else if (inWord == "plain") { state.bold = state.italic = false; state.colorIndex = 0; state.halfPoints = 0; }
    else if (inWord == "cf") state.colorIndex = int(inParameter);
    else if (inWord == "fs") state.halfPoints = int(inParameter);
    else if (inWord == "par" || inWord == "line") AppendChar(QChar('\n'));
    else if (inWord == "tab") AppendChar(QChar('\t'));
    else if (inWord == "uc") state.unicodeSkip = int(inParameter);
    else if (inWord == "u") {
      long code = inParameter < 0 ? inParameter + 65536 : inParameter;
      AppendChar(QChar(char16_t(code)));
      SkipFallback(state.unicodeSkip);
    } else if (inWord == "colortbl" && inAtGroupStart) {
      mInColorTable = true;
      mColorTableDepth = mStack.size();
      mColors.clear();
    } else if (mInColorTable && inWord == "red") { mRed = int(inParameter); mColorSet = true; }
    else if (mInColorTable && inWord == "green") { mGreen = int(inParameter); mColorSet = true; }
    else if (mInColorTable && inWord == "blue") { mBlue = int(inParameter); mColorSet = true; }
    else if (inAtGroupStart && (inWord == "fonttbl" || inWord == "stylesheet" || inWord == "info" ||
                                inWord == "pict" || inWord == "header" || inWord == "footer" ||
                                inWord == "filetbl" || inWord == "listtable" || inWord == "listoverridetable"))
      state.skip = true;
    else if (inWord == "emdash") AppendChar(QChar(0x2014));
    else if (inWord == "endash") AppendChar(QChar(0x2013));
    else if (inWord == "bullet") AppendChar(QChar(0x2022));
    else if (inWord == "lquote") AppendChar(QChar(0x2018));
    else if (inWord == "rquote") AppendChar(QChar(0x2019));
    else if (inWord == "ldblquote") AppendChar(QChar(0x201C));
    else if (inWord == "rdblquote") AppendChar(QChar(0x201D));
  }

  // The characters that stand in for a \u character in readers without Unicode.
  void SkipFallback(int inCount) {
    for (int i = 0; i < inCount && mPos < mEnd; ++i) {
      if (*mPos == '\\' && mEnd - mPos >= 4 && mPos[1] == '\'') mPos += 4;
      else if (*mPos == '{' || *mPos == '}' || *mPos == '\\') break;
      else ++mPos;
    }
  }

  const char* mBytes;
  const char* mEnd;
  const char* mPos;
  std::vector<RTFState> mStack;
  bool mGroupStart = false;
  bool mInColorTable = false;
  size_t mColorTableDepth = 0;
  int mRed = 0, mGreen = 0, mBlue = 0;
  bool mColorSet = false;
  std::vector<QColor> mColors;
  XAttributedString mResult;
};

}  // namespace

std::optional<XAttributedString> ReadRTF(const char* inBytes, size_t inLength) {
  if (!inBytes) return std::nullopt;
  return RTFReader(inBytes, inLength).Read();
}
