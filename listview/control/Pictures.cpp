/*
 * Each Add call appends one image object and then loads into it, so indexes follow the order of
 * the calls and a failed load still keeps its slot.
 */
#include "listview/control/Pictures.h"

#include "platform/ui/Gdi.h"

#include "listview/images/Image32.h"

namespace lorvax {

// Defined here, where cImage32 is a complete type, because destroying the list's unique_ptr
// elements needs it.
PictureList::PictureList() = default;
PictureList::~PictureList() = default;

cImage32& PictureList::Append()
{
    images_.push_back(std::make_unique<cImage32>());
    cImage32& image = *images_.back();
    image.setHighQualityInterpolation(false);
    return image;
}

bool PictureList::AddFromFile(const QString& strFilename, int width, int height)
{
    return Append().LoadPicture_File(strFilename, width, height, false);
}

bool PictureList::AddFromResource(const QVariant& ResIndex, const QVariant& resSection, int width, int height)
{
    return Append().LoadPicture_Resource(ResIndex, resSection, nullptr, width, height, 0, 0);
}

void PictureList::Draw(int n, platform::Gdi* dc, int x, int y, int width, int height) const
{
    if (n < 0 || n >= Count())
        return;
    images_[size_t(n)]->Render(dc, x, y, width, height, 0, 0, 0, 0, 100, true, true);
}

}  // namespace lorvax
