// Where distributed notifications travel on the session bus: one object, one interface, one
// signal "Posted" with (s name, s object, ay user information as an XML property list; empty
// when there is none).
#pragma once

namespace qvnotify {

inline constexpr char kNotificationPath[] = "/com/velmont/quorvane/notification";
inline constexpr char kNotificationInterface[] = "com.velmont.quorvane.Notification";
inline constexpr char kNotificationSignal[] = "Posted";
inline constexpr char kNotificationSignature[] = "ssay";

}  // namespace qvnotify
