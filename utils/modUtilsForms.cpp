#include "utils/modUtilsForms.h"

#include "utils/MainServices.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Form.h"

#include <QLocale>

namespace zeltan {

namespace {

const QString kPosition = QStringLiteral("Position");
const QString kDimensions = QStringLiteral("Dimensions");
const QString kColors = QStringLiteral("Colors");
const QString kCaptions = QStringLiteral("Captions");

QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// A length as the locale writes a single-precision value.
QString SingleText(double twips)
{
    return NumberLocale().toString(static_cast<double>(static_cast<float>(twips)), 'g', 7);
}

// The stored text as a 32-bit whole number by the locale's conversion; nullopt when it is none.
std::optional<int> ReadLong(const QString& section, const QString& key)
{
    const QString text = platform::GetSetting(platform::AppTitle(), section, key);
    bool ok = false;
    const double v = NumberLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    try {
        return platform::CLng(v);
    } catch (const platform::RunError&) {
        return std::nullopt;
    }
}

}  // namespace

bool ShowChildWindow(platform::Form& form, bool& shown)
{
    const bool first = !shown;
    shown = true;
    MainServices* main = MainWindow();
    if (!main)
        form.Show();
    else if (first)
        main->AddChild(&form);
    else
        main->RefitAndActivateChild(form.Name());
    return first;
}

int SetTopMost(platform::Form& form, bool onTop)
{
    // Changing the flags hides a window (and takes its activation): only when they change.
    if (form.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return 1;
    const bool visible = form.isVisible();
    const bool active = form.isActiveWindow();
    form.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Show it again where it was, active again when it was.
    if (visible)
        form.show();
    if (visible && active)
        form.activateWindow();
    return 1;
}

void SaveFormSettings(platform::Form& form, bool width, bool height, bool colors, bool caption)
{
    const QString app = platform::AppTitle();
    const QString& name = form.Name();
    // A window's values go into the file in one write.
    const platform::SettingsBatch batch(app);
    platform::SaveSetting(app, kPosition, name + QStringLiteral("_X"), SingleText(form.Left()));
    platform::SaveSetting(app, kPosition, name + QStringLiteral("_Y"), SingleText(form.Top()));
    if (width)
        platform::SaveSetting(app, kDimensions, name + QStringLiteral("_Width"), SingleText(form.Width()));
    if (height)
        platform::SaveSetting(app, kDimensions, name + QStringLiteral("_Height"), SingleText(form.Height()));
    if (colors) {
        platform::SaveSetting(app, kColors, name + QStringLiteral("_Forecolor"),
                              QString::number(static_cast<qint32>(form.ForeColor())));
        platform::SaveSetting(app, kColors, name + QStringLiteral("_Backcolor"),
                              QString::number(static_cast<qint32>(form.BackColor())));
    }
    if (caption)
        platform::SaveSetting(app, kCaptions, name + QStringLiteral("_Caption"), form.Caption());
}

void LoadFormSettings(platform::Form& form, bool width, bool height, bool colors, bool caption)
{
    const QString& name = form.Name();
    int w = platform::CLng(form.Width());
    int h = platform::CLng(form.Height());
    const std::optional<int> x = ReadLong(kPosition, name + QStringLiteral("_X"));
    if (!x)
        return;
    const std::optional<int> y = ReadLong(kPosition, name + QStringLiteral("_Y"));
    if (!y)
        return;
    if (width) {
        const std::optional<int> v = ReadLong(kDimensions, name + QStringLiteral("_Width"));
        if (!v)
            return;
        w = *v;
    }
    if (height) {
        const std::optional<int> v = ReadLong(kDimensions, name + QStringLiteral("_Height"));
        if (!v)
            return;
        h = *v;
    }
    if (colors) {
        // Each colour applies as soon as it is read, so a failure keeps those already applied.
        const std::optional<int> fore = ReadLong(kColors, name + QStringLiteral("_Forecolor"));
        if (!fore)
            return;
        form.SetForeColor(static_cast<quint32>(*fore));
        const std::optional<int> back = ReadLong(kColors, name + QStringLiteral("_Backcolor"));
        if (!back)
            return;
        form.SetBackColor(static_cast<quint32>(*back));
    }
    if (caption) {
        const QString text = platform::GetSetting(platform::AppTitle(), kCaptions, name + QStringLiteral("_Caption"));
        form.SetCaption(text);
    }
    form.Move(*x, *y, w, h);
    // The place restored is the window's own, also where it is the one the window stands at.
    form.setAttribute(Qt::WA_Moved);
}

bool IsFormLoaded(const QString& name)
{
    return platform::FindLoadedForm(name) != nullptr;
}

}  // namespace zeltan
