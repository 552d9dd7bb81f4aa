#pragma once
// The key of a classified rose: one box per class, filled as its petal bands,
// with the class's limits or type name beside it.
namespace tv {

class Surface;

// Draws below the legend text of the current plot, from legendPicture's current
// text position (on the printer page to the right of the net while printing).
// Nothing for an unclassified rose. When the key runs below the legend
// picture's scale height (measured against that picture, also while printing),
// the picture grows by 500 (800 when both the boxes and the last label run
// over) through the window, and the key is drawn once more; never a third time.
void DrawRoseClassKey(Surface& legendPicture);

}  // namespace tv
