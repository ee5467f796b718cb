#pragma once
// A tab of the main window's strip of open child windows: its caption, and the selected look
// (white, bold, the window's icon, caption at the left) or the plain one (the top bar's colour,
// regular, grey caption in the middle).

#include <QIcon>
#include <QString>
#include <QWidget>

namespace zeltan {

class TabButton : public QWidget {
    Q_OBJECT
public:
    explicit TabButton(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Selected() const { return selected_; }
    void SetSelected(bool selected, const QIcon& icon);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    bool selected_ = false;
    QIcon icon_;
};

}  // namespace zeltan
