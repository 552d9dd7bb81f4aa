#pragma once
// Windows that place themselves open wholly on the screen: at their own place
// where they fit, moved in where they do not.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tv {

// The top left that puts a frame of this size wholly in the area: the wanted
// point where the frame fits, moved in by as little as it takes where it does
// not. A frame wider or taller than the area starts at the area's left or top.
QPoint PlaceInArea(QPoint wanted, QSize frame, const QRect& area);

// Moves a top-level window to the wanted top left, kept wholly on the screen
// that holds that point (the primary screen when none does); one larger than
// the screen shrinks to it as far as it can. A window not yet shown takes the
// size its showing would give it first, and is checked again once it shows.
void MoveOnScreen(QWidget* window, QPoint wanted);

}  // namespace tv
