#pragma once
// Colour arithmetic and picture tests shared by the button and frame controls.

#include "platform/ui/SysColors.h"

#include <QtGlobal>

namespace zeltan {

// An OLE colour resolved to RGB, as the platform's colour translation does it: an RGB value stays,
// a system colour &H800000nn becomes its RGB value; anything else (an unknown system colour, a
// value with other high bits) cannot be resolved and gives -1 (&HFFFFFFFF).
quint32 ResolveOleColor(quint32 ole);

}  // namespace zeltan
