/*
 * Keeps pictures numbered from 1 over a zero-based list: the count after appending is the new
 * picture's number.
 */
#include "platform/ui/ImageList.h"

#include "platform/runtime/RunError.h"

namespace platform {

int ImageList::Add(const Picture& picture)
{
    images_.append(picture);
    return Count();
}

const Picture& ImageList::ListImage(int index) const
{
    if (index < 1 || index > Count())
        Raise(35600, QStringLiteral("Index out of bounds"));
    return images_[index - 1];
}

}  // namespace platform
