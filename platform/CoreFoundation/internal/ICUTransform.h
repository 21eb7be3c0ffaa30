// Running ICU's buffer-filling text functions on a std::u16string.
#pragma once

#include <unicode/utypes.h>

#include <string>

namespace qvcf {

// Applies an ICU transform of the shape (dest, capacity, src, length, &error) to text, in place;
// text stays as it was when the transform fails. scratch is the working buffer, kept for reuse.
template <class Transform>
void TransformInPlace(std::u16string& text, std::u16string& scratch, Transform transform) {
  scratch.resize(text.size() + 16);
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = transform(scratch.data(), static_cast<int32_t>(scratch.size()), text.data(),
                                     static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      scratch.resize(static_cast<size_t>(length));
      continue;
    }
    if (U_FAILURE(error)) return;
    scratch.resize(static_cast<size_t>(length));
    text.swap(scratch);
    return;
  }
}

}  // namespace qvcf
