#pragma once
// The case properties dialog: the case's one-line description, its comments and its region,
// chosen from a list or by a click on the map, where the chosen region shows red.

#include "platform/ui/Form.h"
#include "shell/modFileProperties.h"

class QListWidget;

namespace platform {
class RichText;
}

namespace zeltan {

class FlatText;
class RegionMap;

class frmProperties : public platform::Form {
    Q_OBJECT
public:
    frmProperties();
    static frmProperties& instance();

    // The map as drawn in the dialog's resources.
    static Raster MapPicture();

    // The user's actions (tests drive them).
    void lstStates_MouseUp();
    void picVisible_MouseDown(int x, int y);

    FlatText* txtDescription = nullptr;
    platform::RichText* Comments = nullptr;
    QListWidget* lstStates = nullptr;
    RegionMap* picVisible = nullptr;
    Raster picHidden;
    RegionTable Regions;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The visible map: shows a raster and reports presses in its pixels.
class RegionMap : public QWidget {
    Q_OBJECT
public:
    explicit RegionMap(QWidget* parent = nullptr);
    Raster Image;
    void Refresh() { update(); }

signals:
    void Pressed(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace zeltan
