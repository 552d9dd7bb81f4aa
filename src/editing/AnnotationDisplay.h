#pragma once
// The annotations of a plot on its picture: shown, hidden and removed.
#include <cstdint>

namespace tv {

class Annotation;

// Draws the annotation on the current plot's picture (the printer page while
// printing) in its own colour, or with erase in the background colour of the
// plot colours' symbol slot, which leaves a gap in whatever lay under it. A
// line annotation is drawn through its nodes in its colour, line style and
// size as the pen width.
void DrawAnnotationSymbol(Annotation& annotation, bool erase = false);

// Marks the current plot's annotations shown (hide false) or hidden and draws
// or erases each of them; the toolbar and Edit menu follow.
void HideAnnotations(bool hide);

// Empties the current plot's annotations, replots it and marks them hidden.
void RemoveAllAnnotations();

// How many annotations a plot holds; its collection is made on first use.
int32_t CountAnnotations(int32_t plot);

}  // namespace tv
