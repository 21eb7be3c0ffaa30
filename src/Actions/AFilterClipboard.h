// The filter-clipboard action: the current clipboard's text through one of 26 filters, back on
// the clipboard as plain text (so every filter also drops styles, images and other flavours).
#pragma once

#include "Actions/HBaseAction.h"

class AFilterClipboard : public HBaseAction {
 public:
  enum Filter : UInt32 {
    kRemoveStyles, kMacLineEndings, kUnixLineEndings, kWindowsLineEndings, kTrimWhitespace, kWrap, kUnwrap,
    kUppercase, kLowercase, kCapitalize, kTitleCase, kSmartQuotes, kDumbQuotes, kFrenchQuotes, kSpaces, kTabs,
    kEncodeHTMLEntities, kEncodeNonASCIIHTMLEntities, kDecodeHTMLEntities, kMakeHTMLList, kZapControlCharacters,
    kBulletControlCharacters, kCalculate, kCharacterCount, kWordCount, kLineCount, kFilterCount
  };

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // A name outside the table, or none, reads as "RemoveStyles".
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AFilterClipboard(*this); }
  HBaseAction* CreateNew() const override { return new AFilterClipboard; }
  SInt32 GetActionType() const override { return hkaFilterClipboard; }
  CFStringRef GetTitle() const override;
  // The seconds of the filter, whether or not it produced a text.
  float DoAction() override;

  UInt32 GetFilter() const { return mFilter; }
  void SetFilter(UInt32 inFilter) { mFilter = inFilter < kFilterCount ? inFilter : kRemoveStyles; }

  // The filter's text, or NULL when it gives none (Spaces, Tabs, Calculate, a failed title
  // case). The caller releases it.
  static CFStringRef CreateFilteredText(UInt32 inFilter, CFStringRef inText);
  static float SecondsSaved(UInt32 inFilter);

 private:
  UInt32 mFilter = kRemoveStyles;
};
