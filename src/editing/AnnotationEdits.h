#pragma once
// The Edit menu's selection items on the annotation layer, and moving and
// re-symbolling the selected annotations. Copied annotations stay in memory
// (gSelectedAnnotations); the clipboard holds only a marker saying so.
#include <cstdint>

#include "editing/EditActions.h"

namespace tv {

// The clipboard text of copied annotations.
inline constexpr const char* kAnnotationMarker = ";Tarvelin, ver 9.5.1\r\n/Annotations 1\r\n";

// The Edit menu's items on annotations; copy all fields does nothing. Every
// mode but paste first collects the annotations inside the marquee and refuses
// when there are none.
void EditAnnotationSelection(EditMode mode);

// The symbol dialog on the first selected annotation's colour, shape and size;
// the selected annotations of the plot take the chosen (down) symbol. False
// when cancelled.
bool ChangeAnnotationSymbols(int32_t plot);

// Moves the selected annotations of the current plot by (dx, dy) net units; one
// moved beyond the primitive comes back at its antipode. A line annotation's
// nodes move with it. Nothing happens without a selected annotation.
void MoveSelectedAnnotations(float dx, float dy);

}  // namespace tv
