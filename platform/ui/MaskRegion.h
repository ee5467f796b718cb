#pragma once
// A window region from a picture: every pixel that is not in the mask colour, so that a control
// shows only its drawing and the host shows through the rest.

#include "platform/ui/Region.h"
#include "platform/ui/SysColors.h"

#include <QImage>

namespace platform {

// The pixels of image whose colour (alpha ignored) differs from maskColor (a COLORREF).
Region RegionFromMaskColor(const QImage& image, COLORREF maskColor);

}  // namespace platform
