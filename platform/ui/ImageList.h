#pragma once
// The image list of the common controls: pictures numbered from 1, as hosts name them.

#include "platform/ui/Picture.h"

#include <QList>

namespace platform {

class ImageList {
public:
    int Count() const { return int(images_.size()); }
    // Appends a picture; returns its number.
    int Add(const Picture& picture);
    void Clear() { images_.clear(); }
    // The picture numbered index (1 to Count()); any other number raises error 35600
    // "Index out of bounds".
    const Picture& ListImage(int index) const;

private:
    QList<Picture> images_;
};

}  // namespace platform
