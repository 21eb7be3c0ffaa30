// Images at the sizes the HUDs show them: the best of an icon's bitmaps for a size, and an
// image rendered into a bitmap of its own.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

// Of the bitmap sizes, in order: the smallest (by width; the first on equal widths) at least
// inSize wide and high, else the largest (likewise); -1 when there are none.
qsizetype ChooseRepresentationForSize(const QList<QSize>& inSizes, const QSize& inSize);
// The chosen bitmap of the icon scaled to inSize; a null pixmap when the icon has none.
QPixmap ImageForSize(const QIcon& inIcon, const QSize& inSize);
// The image at its own size in a new premultiplied 32-bit bitmap, copied pixel for pixel.
QImage ImageRefCopy(const QPixmap& inImage);
