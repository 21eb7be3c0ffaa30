// A window controller's panel opened in front of every application: a tool window that floats
// above normal windows, shows on every desktop and takes the keyboard when it comes up (and
// whenever it is clicked).
#pragma once

class QWidget;

namespace qvviews {

// The flags a floating panel is made with.
void MakeFloatingPanel(QWidget* inPanel);
// Shows it on every desktop, in front, active.
void OpenBackgroundFloatingPanel(QWidget* inPanel);

}  // namespace qvviews
