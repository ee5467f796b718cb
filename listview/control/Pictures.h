#pragma once
// The list view's pictures: 32-bit images loaded once from files or resources, drawn scaled at
// the place that row painting reserves for them.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform {
class Gdi;
}

namespace lorvax {

class cImage32;

class PictureList {
public:
    PictureList();
    ~PictureList();
    // The number of pictures added, failed loads included.
    int Count() const { return int(images_.size()); }
    bool AddFromFile(const QString& strFilename, int width, int height);
    bool AddFromResource(const QVariant& ResIndex, const QVariant& resSection, int width, int height);
    // Picture n at (x, y), width x height; nothing for an index outside the list or a failed load.
    void Draw(int n, platform::Gdi* dc, int x, int y, int width, int height) const;

private:
    cImage32& Append();
    std::vector<std::unique_ptr<cImage32>> images_;
};

}  // namespace lorvax
