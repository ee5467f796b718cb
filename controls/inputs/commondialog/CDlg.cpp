/*
 * Offers file, folder, color, font and printer dialogs, and a help page, through a control that is
 * visible only in a designer. The dialog methods fill a request or arguments, call dialogs(), and
 * then either copy the answer into the m_ members or go through Cancelled. SetAction starts six of
 * them by number. Some members serve several dialogs, so one dialog's result can become another's
 * input: m_Flags, m_Min, m_Max, m_Color and m_MaxFileSize are shared this way. ReadProperties and
 * WriteProperties carry the members between sessions of the designer and the running program.
 */
#include "controls/inputs/commondialog/CDlg.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/Twips.h"

namespace zeltan {

using namespace platform;

namespace {

// The bits of m_Flags that ShowFile translates into request fields; its other bits do not reach
// the file dialogs. The values are those of the Windows open and save dialog flags.
constexpr int kOverwritePrompt = 0x2;
constexpr int kAllowMultiSelect = 0x200;
constexpr int kFileMustExist = 0x1000;

// Dialog results may carry text after a NUL, as a fixed buffer does. "abc", NUL, "def" gives
// "abc"; a text without a NUL comes back whole.
QString UpToNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

}  // namespace

// The color dialog works with 16 custom colors, all 0 at first. ShowColor relies on this count
// when it takes the edited list back.
CDlg::CDlg(QWidget* parent) : UserControl(parent), customColors_(16, 0)
{
    SetAutoRedraw(true);
    SetCanGetFocus(false);
    ShowDesignLook();
}

// Called on creation, resize, ambient change and first initialisation, so that visibility and
// drawing follow the present mode. The drawing is done even while the control is hidden.
void CDlg::ShowDesignLook()
{
    // Invisible while the program runs; a labelled box in a designer.
    setVisible(!Ambient().UserMode && parentWidget());
    UserControl::SetBackColor(0x8000000F);
    Gdi& dc = Surface();
    Rect r{0, 0, dc.Width(), dc.Height()};
    dc.FrameRect(r, CreateSolidBrush(0));
    // Vertical centring in DrawText works only together with DT_SINGLELINE.
    dc.DrawText(QStringLiteral("CDlg"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDlg::UserControl_Resize()
{
    // In a designer the control snaps back to a fixed size. Once it measures 420 by 420 the test
    // is false, so a resize caused by Move goes on to the drawing instead of moving again.
    if (!Ambient().UserMode && (Width() != 420 || Height() != 420)) {
        Move(Left(), Top(), 420, 420);
        return;
    }
    ShowDesignLook();
}

// The name of the changed ambient property is not looked at: a switch of UserMode needs the new
// look, and redrawing for other changes does no harm.
void CDlg::UserControl_AmbientChanged(const QString&)
{
    ShowDesignLook();
}

// Looks up the host window on first need and then keeps the handle. Without a parent the handle
// stays 0 and the next call tries again.
void CDlg::ResolveOwner()
{
    if (ownerHwnd_ == 0)
        if (QWidget* host = Parent())
            ownerHwnd_ = WindowHandle(host);
}

// Guards the members that may be set only while the program runs. Callers run it before they store
// anything, so a refused call leaves the old value and sends no change notice.
void CDlg::CheckUserMode() const
{
    if (!Ambient().UserMode)
        Raise(387, QStringLiteral("Setting not permitted"));
}

// Raises an error only if m_CancelError is set; otherwise it returns, and the caller must leave by
// itself without storing results. Code placed after the call runs only in the quiet case.
void CDlg::Cancelled() const
{
    if (m_CancelError)
        Raise(errCancel, QStringLiteral("Cancel was selected."));
}

// Setting the property runs the dialog before returning: 3 calls ShowColor, 0 shows nothing. The
// folder dialog has no number and is reached through ShowBrowseForFolder alone.
void CDlg::SetAction(qint16 value)
{
    CheckUserMode();
    if (value < 0 || value > 6)
        Raise(380, QStringLiteral("Invalid property value"));
    // Stored before the dialog runs. If a cancel raises its error, m_Action therefore holds the
    // new number although PropertyChanged is not reached.
    m_Action = value;
    switch (value) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 4: ShowFont(); break;
    case 5: ShowPrinter(); break;
    case 6: ShowHelp(); break;
    default: break;
    }
    PropertyChanged(QStringLiteral("Action"));
}

void CDlg::ShowOpen()
{
    ShowFile(false);
}

void CDlg::ShowSave()
{
    ShowFile(true);
}

// Shared by open and save, which differ only in the dialogs() call. m_MaxFileSize acts as the size
// of a name buffer: a negative value raises an error before the dialog appears, and a longer name
// is refused after it.
void CDlg::ShowFile(bool save)
{
    ResolveOwner();
    if (m_MaxFileSize < 0)
        Raise(errInvalidCall);
    (void)CInt(double(m_MaxFileSize) + 1);   // the name buffer's size overflows at 32767
    FileDialogRequest request;
    request.title = m_DialogTitle;
    // m_Filter keeps its parts separated by NUL while the request wants "|", so "Text", NUL,
    // "*.txt" becomes "Text|*.txt". The replacement works on a copy and leaves the member
    // unchanged.
    request.filter = QString(m_Filter).replace(QChar(0), QLatin1Char('|'));
    // The start value is fixed; m_FilterIndex is not handed in, only set from this field
    // afterwards.
    request.filterIndex = 1;
    request.initialDir = m_InitDir.isEmpty() ? QString() : HostPath(m_InitDir);
    request.defaultExt = m_DefaultExt;
    request.multiSelect = (m_Flags & kAllowMultiSelect) != 0;
    request.overwritePrompt = (m_Flags & kOverwritePrompt) != 0;
    request.fileMustExist = (m_Flags & kFileMustExist) != 0;
    const std::optional<QString> chosen = save ? dialogs().SaveFile(request) : dialogs().OpenFile(request);
    // A name longer than the buffer fails the dialog, as a cancel does.
    if (!chosen || chosen->size() > m_MaxFileSize) {
        Cancelled();
        return;
    }
    // The name is cut and trimmed before the offsets are worked out, because they must index the
    // stored m_FileName.
    m_FileName = UpToNul(*chosen).trimmed();
    // Without a slash lastIndexOf gives -1, so the title is the whole name and the file offset is
    // 0.
    const qsizetype slash = m_FileName.lastIndexOf(QLatin1Char('/'));
    const QString title = m_FileName.mid(slash + 1);
    m_FileOffset = qint16(slash + 1);
    // Searched in the title only, so that a dot in a folder name is not taken for the start of an
    // extension.
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    // Zero-based index of the first character after the dot. For "/data/list.txt" slash is 5 and
    // dot is 4, which gives a file offset of 6 and an extension offset of 11. Without a dot it is
    // the length of the name.
    m_ExtensionOffset = qint16(dot < 0 ? m_FileName.size() : slash + 1 + dot + 1);
    m_FileTitle = title;
    m_FilterIndex = qint16(request.filterIndex);
}

// Uses m_DialogTitle and passes an empty second argument. Unlike ShowFile, it shortens a path
// longer than m_MaxFileSize instead of treating it as a cancel.
void CDlg::ShowBrowseForFolder()
{
    ResolveOwner();
    if (m_MaxFileSize < 0)
        Raise(errInvalidCall);
    const std::optional<QString> folder = dialogs().BrowseFolder(m_DialogTitle, QString());
    if (!folder) {
        Cancelled();
        // Reached only when Cancelled returns: a quiet cancel empties the path, while one that
        // raises the error keeps the former path.
        m_FolderPath.clear();
        return;
    }
    m_FolderPath = UpToNul(*folder).left(m_MaxFileSize);
}

void CDlg::ShowColor()
{
    ResolveOwner();
    // The dialog edits a copy, so a cancel leaves the stored custom colors as they were.
    QList<quint32> custom = customColors_;
    const std::optional<quint32> color = dialogs().ChooseColor(0, custom);
    if (!color) {
        Cancelled();
        return;
    }
    m_Color = *color;
    // A list of another length is ignored, which keeps customColors_ at its 16 entries.
    if (custom.size() == customColors_.size())
        customColors_ = custom;
}

void CDlg::ShowFont()
{
    ResolveOwner();
    FontRequest request;
    // Windows font structures hold 32 characters for the face name including the closing NUL,
    // which leaves 31.
    request.faceName = m_FontName.left(31);
    // Here m_Min and m_Max limit the font size; ShowPrinter uses the same two members as its page
    // range.
    request.minSize = m_Min;
    request.maxSize = m_Max;
    const std::optional<FontChoice> font = dialogs().ChooseFont(request);
    if (!font) {
        Cancelled();
        return;
    }
    m_FontName = UpToNul(font->faceName);
    // The font dialog also returns a color, which replaces the one ShowColor stored.
    m_Color = font->color;
    m_FontCharSet = font->charSet;
    m_FontItalic = font->italic;
    m_FontUnderLine = font->underline;
    m_FontStrikeThru = font->strikeOut;
    // 400 is the normal weight, so anything heavier, such as 500, counts as bold.
    m_FontBold = font->weight > 400;
    // The height is a negative pixel count at 96 per inch, turned into points at 72 per inch and
    // rounded to a whole number: -16 gives 12, and -13 gives 9.75 and so 10.
    m_FontSize = float(RoundHalfEven(-font->height * 72.0 / 96.0));
    m_hDC = 0;
}

// Starts from the current printer, not from m_PrinterName, and copies the whole choice into the
// members. Only with m_PrinterDefault set does the choice also change the current printer and its
// settings.
void CDlg::ShowPrinter()
{
    ResolveOwner();
    PrinterSettings& current = CurrentPrinter();
    PrintRequest request;
    request.flags = m_Flags;
    request.fromPage = m_FromPage;
    request.toPage = m_ToPage;
    request.minPage = m_Min;
    request.maxPage = m_Max;
    request.printerName = current.DeviceName;
    // The device names handed in: driver, device and port, each closed by a NUL, in a names area
    // of 100 characters.
    const auto namesArea = [&](const QString& device) {
        QString area = current.DriverName + QChar(0) + device + QChar(0) + current.Port + QChar(0);
        // Shorter names are padded with NULs; the last argument cuts longer ones, so the area is
        // exactly 100 characters.
        return area.leftJustified(100, QChar(0), true);
    };
    // Built before the dialog and before a possible SelectPrinter, because the later part of
    // m_PrinterExtraExtra must show the names as they were sent.
    const QString sent = namesArea(current.DeviceName);
    const std::optional<PrintChoice> choice = dialogs().ChoosePrinter(request);
    if (!choice) {
        Cancelled();
        return;
    }
    // Both names are compared in upper case, so a difference in case alone does not select the
    // printer again.
    const QString newName = UpToNul(choice->deviceName).toUpper();
    if (newName != current.DeviceName.toUpper() && m_PrinterDefault)
        SelectPrinter(newName);
    // Replaces m_Flags with the dialog's answer, so the next dialog that reads the flags, a file
    // dialog included, sees these bits unless they are set anew.
    m_Flags = choice->flags;
    m_Copies = qint16(choice->copies);
    m_FromPage = qint16(choice->fromPage);
    m_ToPage = qint16(choice->toPage);
    m_hDC = 0;
    m_Orientation = choice->orientation;
    m_PrinterName = UpToNul(choice->deviceName);
    m_PrinterDefaultSource = choice->defaultSource;
    m_PrinterExtraSpecVersion = qint16(choice->specVersion);
    m_PrinterExtraDriverVersion = qint16(choice->driverVersion);
    m_PrinterExtraFields = choice->fields;
    m_PrinterExtraPaperSize = qint16(choice->paperSize);
    m_PrinterExtraPaperLength = qint16(choice->paperLength);
    m_PrinterExtraPaperWidth = qint16(choice->paperWidth);
    m_PrinterExtraScale = qint16(choice->scale);
    m_PrinterExtraPrintQuality = qint16(choice->printQuality);
    m_PrinterExtraColor = qint16(choice->color);
    m_PrinterExtraDuplex = qint16(choice->duplex);
    m_PrinterExtraYResolution = qint16(choice->yResolution);
    m_PrinterExtraTTOption = qint16(choice->ttOption);
    m_PrinterExtraCollate = qint16(choice->collate);
    m_PrinterExtraDisplayFlags = choice->displayFlags;
    // Offsets of the device names: the driver at 8, then the device and the port.
    m_PrinterExtraDriverOffset = 8;
    // Each offset is the previous one plus the length of that name plus 1 for its NUL. A driver
    // name of 8 characters puts the device at 17, and a device name of 5 then puts the port at 23.
    m_PrinterExtraDeviceOffset = qint16(8 + current.DriverName.size() + 1);
    m_PrinterExtraOutputOffset = qint16(m_PrinterExtraDeviceOffset + UpToNul(choice->deviceName).size() + 1);
    m_PrinterExtraDefault = 0;
    // The names area as read back: its first 37 characters as the dialog returned them, the rest
    // as they were sent.
    m_PrinterExtraExtra = namesArea(UpToNul(choice->deviceName)).left(37) + sent.mid(37);
    if (m_PrinterDefault) {
        // Asked for again after the possible SelectPrinter above, so that the settings go to the
        // printer that is current now.
        PrinterSettings& p = CurrentPrinter();
        p.Copies = choice->copies;
        p.Duplex = choice->duplex;
        p.Orientation = choice->orientation;
        p.PaperSize = choice->paperSize;
        p.PrintQuality = choice->printQuality;
        p.ColorMode = choice->color;
        p.PaperBin = choice->defaultSource;
    }
}

// Opens the help file at an anchor: with command 1 and context 120 the address ends in "#120",
// with other commands it ends in m_HelpKey. Command 2 or an empty file name opens nothing.
void CDlg::ShowHelp()
{
    ResolveOwner();
    if (m_HelpCommand == 2 || m_HelpFile.isEmpty())
        return;
    const QString anchor = m_HelpCommand == 1 ? QString::number(m_HelpContext) : m_HelpKey;
    shell().OpenUrl(HostPath(m_HelpFile) + QLatin1Char('#') + anchor);
}

void CDlg::UserControl_InitProperties()
{
    ShowDesignLook();
}

// Like the setters below, this replaces a value that a dialog normally fills in. It changes
// nothing else: m_FileName stays as it is, and the next successful ShowFile overwrites the title.
void CDlg::SetFileTitle(const QString& value)
{
    CheckUserMode();
    m_FileTitle = value;
    PropertyChanged(QStringLiteral("FileTitle"));
}

void CDlg::SetFileOffset(qint16 value)
{
    CheckUserMode();
    m_FileOffset = value;
    PropertyChanged(QStringLiteral("FileOffset"));
}

void CDlg::SetExtensionOffset(qint16 value)
{
    CheckUserMode();
    m_ExtensionOffset = value;
    PropertyChanged(QStringLiteral("ExtensionOffset"));
}

// ShowFont and ShowPrinter set this back to 0 when the user confirms, so a value set here lasts
// only until then.
void CDlg::SethDC(qint32 value)
{
    CheckUserMode();
    m_hDC = value;
    PropertyChanged(QStringLiteral("hDC"));
}

// Only stores the name. It selects no printer and does not preselect one in ShowPrinter, which
// starts from the current printer's name.
void CDlg::SetPrinterName(const QString& value)
{
    CheckUserMode();
    m_PrinterName = value;
    PropertyChanged(QStringLiteral("PrinterName"));
}

void CDlg::SetPrinterDefaultSource(qint32 value)
{
    CheckUserMode();
    m_PrinterDefaultSource = value;
    PropertyChanged(QStringLiteral("PrinterDefaultSource"));
}

// Assigns the members directly because the run-time setters would raise error 387 in a designer.
// The custom colors and the m_PrinterExtra members are not restored.
void CDlg::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // Stored as saved: Action shows no dialog, Filter is already in its NUL-separated form.
    m_Color = PropBag.ReadProperty(QStringLiteral("Color"), quint32(0));
    m_CancelError = PropBag.ReadProperty(QStringLiteral("CancelError"), false);
    m_Flags = PropBag.ReadProperty(QStringLiteral("Flags"), qint32(0));
    m_DefaultExt = PropBag.ReadProperty(QStringLiteral("DefaultExt"), QString());
    m_FileName = PropBag.ReadProperty(QStringLiteral("FileName"), QString());
    m_Filter = PropBag.ReadProperty(QStringLiteral("Filter"), QString());
    m_InitDir = PropBag.ReadProperty(QStringLiteral("InitDir"), QString());
    m_DialogTitle = PropBag.ReadProperty(QStringLiteral("DialogTitle"), QString());
    m_FileTitle = PropBag.ReadProperty(QStringLiteral("FileTitle"), QString());
    // A value missing from the bag comes back as the default given here, so the defaults, such as
    // 1 copy, a name length of 260 or a font size of 8, must equal those in
    // UserControl_WriteProperties.
    m_Copies = PropBag.ReadProperty(QStringLiteral("Copies"), qint16(1));
    m_FilterIndex = PropBag.ReadProperty(QStringLiteral("FilterIndex"), qint16(0));
    m_MaxFileSize = PropBag.ReadProperty(QStringLiteral("MaxFileSize"), qint16(260));
    m_FileOffset = PropBag.ReadProperty(QStringLiteral("FileOffset"), qint16(0));
    m_ExtensionOffset = PropBag.ReadProperty(QStringLiteral("ExtensionOffset"), qint16(0));
    m_FontBold = PropBag.ReadProperty(QStringLiteral("FontBold"), false);
    m_FontName = PropBag.ReadProperty(QStringLiteral("FontName"), QString());
    m_FontSize = PropBag.ReadProperty(QStringLiteral("FontSize"), float(8));
    m_FontStrikeThru = PropBag.ReadProperty(QStringLiteral("FontStrikeThru"), false);
    m_FontUnderLine = PropBag.ReadProperty(QStringLiteral("FontUnderLine"), false);
    m_FontCharSet = PropBag.ReadProperty(QStringLiteral("FontCharSet"), qint32(0));
    m_FontItalic = PropBag.ReadProperty(QStringLiteral("FontItalic"), false);
    m_hDC = PropBag.ReadProperty(QStringLiteral("hDC"), qint32(0));
    m_PrinterDefault = PropBag.ReadProperty(QStringLiteral("PrinterDefault"), false);
    m_Min = PropBag.ReadProperty(QStringLiteral("Min"), qint16(0));
    m_Max = PropBag.ReadProperty(QStringLiteral("Max"), qint16(0));
    m_FromPage = PropBag.ReadProperty(QStringLiteral("FromPage"), qint16(0));
    m_ToPage = PropBag.ReadProperty(QStringLiteral("ToPage"), qint16(0));
    m_Orientation = PropBag.ReadProperty(QStringLiteral("Orientation"), qint32(1));
    m_Action = PropBag.ReadProperty(QStringLiteral("Action"), qint16(0));
    m_HelpCommand = PropBag.ReadProperty(QStringLiteral("HelpCommand"), qint16(0));
    m_HelpContext = PropBag.ReadProperty(QStringLiteral("HelpContext"), qint32(0));
    m_HelpFile = PropBag.ReadProperty(QStringLiteral("HelpFile"), QString());
    m_HelpKey = PropBag.ReadProperty(QStringLiteral("HelpKey"), QString());
    m_PrinterName = PropBag.ReadProperty(QStringLiteral("PrinterName"), QString());
    m_PrinterDefaultSource = PropBag.ReadProperty(QStringLiteral("PrinterDefaultSource"), qint32(0));
    m_FolderPath = PropBag.ReadProperty(QStringLiteral("FolderPath"), QString());
    m_BrowseSpecialFolder = PropBag.ReadProperty(QStringLiteral("BrowseSpecialFolder"), qint32(0));
}

// Mirrors UserControl_ReadProperties: a new property needs the same key, type and default in both,
// or its saved value is lost or read back differently.
void CDlg::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Color"), m_Color, quint32(0));
    PropBag.WriteProperty(QStringLiteral("CancelError"), m_CancelError, false);
    PropBag.WriteProperty(QStringLiteral("Flags"), m_Flags, qint32(0));
    PropBag.WriteProperty(QStringLiteral("DefaultExt"), m_DefaultExt, QString());
    PropBag.WriteProperty(QStringLiteral("FileName"), m_FileName, QString());
    // Written with its NUL separators, the form in which ReadProperties takes it back and ShowFile
    // expects it.
    PropBag.WriteProperty(QStringLiteral("Filter"), m_Filter, QString());
    PropBag.WriteProperty(QStringLiteral("InitDir"), m_InitDir, QString());
    PropBag.WriteProperty(QStringLiteral("DialogTitle"), m_DialogTitle, QString());
    PropBag.WriteProperty(QStringLiteral("FileTitle"), m_FileTitle, QString());
    PropBag.WriteProperty(QStringLiteral("Copies"), m_Copies, qint16(1));
    PropBag.WriteProperty(QStringLiteral("FilterIndex"), m_FilterIndex, qint16(0));
    PropBag.WriteProperty(QStringLiteral("MaxFileSize"), m_MaxFileSize, qint16(260));
    PropBag.WriteProperty(QStringLiteral("FileOffset"), m_FileOffset, qint16(0));
    PropBag.WriteProperty(QStringLiteral("ExtensionOffset"), m_ExtensionOffset, qint16(0));
    PropBag.WriteProperty(QStringLiteral("FontBold"), m_FontBold, false);
    PropBag.WriteProperty(QStringLiteral("FontName"), m_FontName, QString());
    PropBag.WriteProperty(QStringLiteral("FontSize"), m_FontSize, float(8));
    PropBag.WriteProperty(QStringLiteral("FontStrikeThru"), m_FontStrikeThru, false);
    PropBag.WriteProperty(QStringLiteral("FontUnderLine"), m_FontUnderLine, false);
    PropBag.WriteProperty(QStringLiteral("FontCharSet"), m_FontCharSet, qint32(0));
    PropBag.WriteProperty(QStringLiteral("FontItalic"), m_FontItalic, false);
    PropBag.WriteProperty(QStringLiteral("hDC"), m_hDC, qint32(0));
    PropBag.WriteProperty(QStringLiteral("PrinterDefault"), m_PrinterDefault, false);
    PropBag.WriteProperty(QStringLiteral("Min"), m_Min, qint16(0));
    PropBag.WriteProperty(QStringLiteral("Max"), m_Max, qint16(0));
    PropBag.WriteProperty(QStringLiteral("FromPage"), m_FromPage, qint16(0));
    PropBag.WriteProperty(QStringLiteral("ToPage"), m_ToPage, qint16(0));
    PropBag.WriteProperty(QStringLiteral("Orientation"), m_Orientation, qint32(1));
    PropBag.WriteProperty(QStringLiteral("Action"), m_Action, qint16(0));
    PropBag.WriteProperty(QStringLiteral("HelpCommand"), m_HelpCommand, qint16(0));
    PropBag.WriteProperty(QStringLiteral("HelpContext"), m_HelpContext, qint32(0));
    PropBag.WriteProperty(QStringLiteral("HelpFile"), m_HelpFile, QString());
    PropBag.WriteProperty(QStringLiteral("HelpKey"), m_HelpKey, QString());
    PropBag.WriteProperty(QStringLiteral("PrinterName"), m_PrinterName, QString());
    PropBag.WriteProperty(QStringLiteral("PrinterDefaultSource"), m_PrinterDefaultSource, qint32(0));
    PropBag.WriteProperty(QStringLiteral("FolderPath"), m_FolderPath, QString());
    PropBag.WriteProperty(QStringLiteral("BrowseSpecialFolder"), m_BrowseSpecialFolder, qint32(0));
}

}  // namespace zeltan
