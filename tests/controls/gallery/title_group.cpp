// Gallery column of the title group of controls.
#include "Gallery.h"

namespace gallery {

int PlaceTitleGroup(QWidget*, int, int, int)
{
    return 0;
}

}  // namespace gallery
