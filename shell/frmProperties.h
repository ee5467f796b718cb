#pragma once
// The case properties dialog: the case's one-line description, its comments and its region,
// chosen from a list or by a click on the map, where the chosen region shows red.

#include "platform/ui/Form.h"
#include "shell/modFileProperties.h"

#include <QListWidget>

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
    // The keys moved the list's choice (an arrow, a letter, Ctrl+Space).
    void lstStates_KeyChoice();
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

private:
    // The region of the list's selected entry becomes the case's and shows red.
    void ChooseListedRegion();
};

// The list of regions: tells when a key moved its choice.
class RegionList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void ChosenByKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The visible map: shows a raster and reports presses of the left button in its pixels.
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
