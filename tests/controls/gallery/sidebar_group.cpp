// Gallery column of the sidebar group of controls.
#include "Gallery.h"

namespace gallery {

int PlaceSideBarGroup(QWidget*, int, int, int)
{
    return 0;
}

}  // namespace gallery
