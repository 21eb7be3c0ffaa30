// Selecting an item of a HUD by typing the start of its name: the typed characters gather
// into a text that a pause of more than 1.5 seconds, a key that types nothing, or the clearing
// modifiers start afresh. The best item for the text is the first whose name the text begins
// (a space standing for the rest of a word or of a lower-case run, "m w" finding MailWriter),
// else the first name at or after the text, else the last name.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "CoreFoundation/CFBase.h"

class TypeAhead {
 public:
  // Control and command, as Qt-independent modifier flags (the event's modifier mask).
  static constexpr UInt32 kDefaultClearModifiers = 0x140000;
  // The seconds after which the next character starts a new text.
  static constexpr double kResetSeconds = 1.5;

  TypeAhead() = default;

  QString String() const { return mTypeAhead; }
  void Clear() { mTypeAhead.clear(); }
  // Clears the text when any of the clearing modifiers is among the flags.
  void CheckModifiers(UInt32 inModifierFlags);

  bool SpaceMagic() const { return mSpaceMagic; }
  void SetSpaceMagic(bool inSpaceMagic) { mSpaceMagic = inSpaceMagic; }
  UInt32 ClearModifiers() const { return mClearModifiers; }
  void SetClearModifiers(UInt32 inModifiers) { mClearModifiers = inModifiers; }

  // A printable character extends the text (after a pause, a new one); any other clears it.
  // Whether there is text now.
  bool AddCharacterIgnoringModifiers(UniChar inChar);

  // The index of the best of inCount items, each named by inNameAt (an item without a name is
  // passed over); -1 when no item has a name.
  qsizetype BestMatch(qsizetype inCount, const std::function<std::optional<QString>(qsizetype)>& inNameAt) const;

 private:
  bool mSpaceMagic = true;
  UInt32 mClearModifiers = kDefaultClearModifiers;
  QString mTypeAhead;
  double mLastTypeAheadTime = 0;
};
