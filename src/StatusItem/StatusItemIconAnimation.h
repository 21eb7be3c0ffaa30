// Which image the status item shows: 0 the normal one, 1 to 4 the frames of the animation that
// runs while macros execute, which swings 1, 2, 3, 4, 3, 2, 1, 2 ... and back.
#pragma once

class StatusItemIconAnimation {
 public:
  int Current() const { return mCurrent; }
  // The normal image; the next step goes to frame 1.
  void Reset() {
    mCurrent = 0;
    mDirection = 1;
  }
  // Steps and returns the frame to show.
  int Next() {
    mCurrent += mDirection;
    if (mCurrent <= 0) {
      mCurrent = 2;
      mDirection = 1;
    } else if (mCurrent > 4) {
      mCurrent = 3;
      mDirection = -1;
    }
    return mCurrent;
  }

 private:
  int mCurrent = 0;
  int mDirection = 1;
};
