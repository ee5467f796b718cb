// Gallery column of the panel group of controls.
#include "Gallery.h"

namespace gallery {

int PlacePanelGroup(QWidget*, int, int, int)
{
    return 0;
}

}  // namespace gallery
