#pragma once
// CDlg: the invisible common-dialog control. It shows the program's open, save, folder, colour,
// font and print dialogs and the help pages on behalf of its host window and hands the results
// back through its properties. A cancelled dialog raises error 32755 "Cancel was selected." when
// CancelError is True; otherwise it changes nothing (the folder browser empties FolderPath).
//
// Only the option bits 2 (overwrite prompt), &H200 (multiple selection) and &H1000 (file must
// exist) act on the file dialogs here; the others are handed on and stored. The item-identifier
// root of the folder browser (BrowseSpecialFolder) is stored only.

#include "platform/ui/UserControl.h"
#include "platform/ui/Window.h"

#include <QList>

namespace zeltan {

class CDlg : public platform::UserControl {
    Q_OBJECT
public:
    explicit CDlg(QWidget* parent = nullptr);

    // The owner window's handle; 0 takes the host window's at the next dialog.
    platform::HWND OwnerHwnd() const { return ownerHwnd_; }
    void SetOwnerHwnd(platform::HWND hwnd) { ownerHwnd_ = hwnd; }

    void ShowBrowseForFolder();
    // Opens HelpFile (a system path) at "#" and HelpContext for command 1, at "#" and HelpKey for
    // the other commands, nothing for command 2 (quit); never raises.
    void ShowHelp();
    void ShowPrinter();
    void ShowSave();
    void ShowOpen();
    void ShowFont();
    void ShowColor();
    // The sixteen custom colours of the colour dialog (black at first; not saved).
    const QList<quint32>& CustomColors() const { return customColors_; }

    // ---- Properties; every set marks the property changed. Those marked (user mode) raise
    // error 387 when set while the host is being designed.
    quint32 Color() const { return m_Color; }
    void SetColor(quint32 value)
    {
        m_Color = value;
        PropertyChanged(QStringLiteral("Color"));
    }
    bool CancelError() const { return m_CancelError; }
    void SetCancelError(bool value)
    {
        m_CancelError = value;
        PropertyChanged(QStringLiteral("CancelError"));
    }
    qint32 Flags() const { return m_Flags; }
    void SetFlags(qint32 value)
    {
        m_Flags = value;
        PropertyChanged(QStringLiteral("Flags"));
    }
    QString DefaultExt() const { return m_DefaultExt; }
    void SetDefaultExt(const QString& value)
    {
        m_DefaultExt = value;
        PropertyChanged(QStringLiteral("DefaultExt"));
    }
    QString FileName() const { return m_FileName; }
    void SetFileName(const QString& value)
    {
        m_FileName = value;
        PropertyChanged(QStringLiteral("FileName"));
    }
    // Set with "|" between its parts; read back with a NUL character in place of each.
    QString Filter() const { return m_Filter; }
    void SetFilter(const QString& value)
    {
        m_Filter = QString(value).replace(QLatin1Char('|'), QChar(0));
        PropertyChanged(QStringLiteral("Filter"));
    }
    QString InitDir() const { return m_InitDir; }
    void SetInitDir(const QString& value)
    {
        m_InitDir = value;
        PropertyChanged(QStringLiteral("InitDir"));
    }
    QString DialogTitle() const { return m_DialogTitle; }
    void SetDialogTitle(const QString& value)
    {
        m_DialogTitle = value;
        PropertyChanged(QStringLiteral("DialogTitle"));
    }
    QString FileTitle() const { return m_FileTitle; }
    void SetFileTitle(const QString& value);   // (user mode)
    qint16 Copies() const { return m_Copies; }
    void SetCopies(qint16 value)
    {
        m_Copies = value;
        PropertyChanged(QStringLiteral("Copies"));
    }
    qint16 FilterIndex() const { return m_FilterIndex; }
    void SetFilterIndex(qint16 value)
    {
        m_FilterIndex = value;
        PropertyChanged(QStringLiteral("FilterIndex"));
    }
    qint16 MaxFileSize() const { return m_MaxFileSize; }
    void SetMaxFileSize(qint16 value)
    {
        m_MaxFileSize = value;
        PropertyChanged(QStringLiteral("MaxFileSize"));
    }
    qint16 FileOffset() const { return m_FileOffset; }
    void SetFileOffset(qint16 value);   // (user mode)
    qint16 ExtensionOffset() const { return m_ExtensionOffset; }
    void SetExtensionOffset(qint16 value);   // (user mode)
    bool FontBold() const { return m_FontBold; }
    void SetFontBold(bool value)
    {
        m_FontBold = value;
        PropertyChanged(QStringLiteral("FontBold"));
    }
    QString FontName() const { return m_FontName; }
    void SetFontName(const QString& value)
    {
        m_FontName = value;
        PropertyChanged(QStringLiteral("FontName"));
    }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float value)
    {
        m_FontSize = value;
        PropertyChanged(QStringLiteral("FontSize"));
    }
    bool FontStrikeThru() const { return m_FontStrikeThru; }
    void SetFontStrikeThru(bool value)
    {
        m_FontStrikeThru = value;
        PropertyChanged(QStringLiteral("FontStrikeThru"));
    }
    bool FontUnderLine() const { return m_FontUnderLine; }
    void SetFontUnderLine(bool value)
    {
        m_FontUnderLine = value;
        PropertyChanged(QStringLiteral("FontUnderLine"));
    }
    qint32 FontCharSet() const { return m_FontCharSet; }
    void SetFontCharSet(qint32 value)
    {
        m_FontCharSet = value;
        PropertyChanged(QStringLiteral("FontCharSet"));
    }
    bool FontItalic() const { return m_FontItalic; }
    void SetFontItalic(bool value)
    {
        m_FontItalic = value;
        PropertyChanged(QStringLiteral("FontItalic"));
    }
    qint32 hDC() const { return m_hDC; }
    void SethDC(qint32 value);   // (user mode)
    bool PrinterDefault() const { return m_PrinterDefault; }
    void SetPrinterDefault(bool value)
    {
        m_PrinterDefault = value;
        PropertyChanged(QStringLiteral("PrinterDefault"));
    }
    qint16 Min() const { return m_Min; }
    void SetMin(qint16 value)
    {
        m_Min = value;
        PropertyChanged(QStringLiteral("Min"));
    }
    qint16 Max() const { return m_Max; }
    void SetMax(qint16 value)
    {
        m_Max = value;
        PropertyChanged(QStringLiteral("Max"));
    }
    qint16 FromPage() const { return m_FromPage; }
    void SetFromPage(qint16 value)
    {
        m_FromPage = value;
        PropertyChanged(QStringLiteral("FromPage"));
    }
    qint16 ToPage() const { return m_ToPage; }
    void SetToPage(qint16 value)
    {
        m_ToPage = value;
        PropertyChanged(QStringLiteral("ToPage"));
    }
    qint32 Orientation() const { return m_Orientation; }
    void SetOrientation(qint32 value)
    {
        m_Orientation = value;
        PropertyChanged(QStringLiteral("Orientation"));
    }
    qint16 Action() const { return m_Action; }
    // 0 shows nothing; 1 open, 2 save, 3 colour, 4 font, 5 print, 6 help; others raise 380.
    void SetAction(qint16 value);   // (user mode)
    qint16 HelpCommand() const { return m_HelpCommand; }
    void SetHelpCommand(qint16 value)
    {
        m_HelpCommand = value;
        PropertyChanged(QStringLiteral("HelpCommand"));
    }
    qint32 HelpContext() const { return m_HelpContext; }
    void SetHelpContext(qint32 value)
    {
        m_HelpContext = value;
        PropertyChanged(QStringLiteral("HelpContext"));
    }
    QString HelpFile() const { return m_HelpFile; }
    void SetHelpFile(const QString& value)
    {
        m_HelpFile = value;
        PropertyChanged(QStringLiteral("HelpFile"));
    }
    QString HelpKey() const { return m_HelpKey; }
    void SetHelpKey(const QString& value)
    {
        m_HelpKey = value;
        PropertyChanged(QStringLiteral("HelpKey"));
    }
    QString PrinterName() const { return m_PrinterName; }
    void SetPrinterName(const QString& value);   // (user mode)
    qint32 PrinterDefaultSource() const { return m_PrinterDefaultSource; }
    void SetPrinterDefaultSource(qint32 value);   // (user mode)
    QString FolderPath() const { return m_FolderPath; }
    void SetFolderPath(const QString& value)
    {
        m_FolderPath = value;
        PropertyChanged(QStringLiteral("FolderPath"));
    }
    qint32 BrowseSpecialFolder() const { return m_BrowseSpecialFolder; }
    void SetBrowseSpecialFolder(qint32 value)
    {
        m_BrowseSpecialFolder = value;
        PropertyChanged(QStringLiteral("BrowseSpecialFolder"));
    }

    // ---- Results of the print dialog (read only, not saved).
    qint16 PrinterExtraSpecVersion() const { return m_PrinterExtraSpecVersion; }
    qint16 PrinterExtraDriverVersion() const { return m_PrinterExtraDriverVersion; }
    qint32 PrinterExtraFields() const { return m_PrinterExtraFields; }
    qint16 PrinterExtraPaperSize() const { return m_PrinterExtraPaperSize; }
    qint16 PrinterExtraPaperLength() const { return m_PrinterExtraPaperLength; }
    qint16 PrinterExtraPaperWidth() const { return m_PrinterExtraPaperWidth; }
    qint16 PrinterExtraScale() const { return m_PrinterExtraScale; }
    qint16 PrinterExtraPrintQuality() const { return m_PrinterExtraPrintQuality; }
    qint16 PrinterExtraColor() const { return m_PrinterExtraColor; }
    qint16 PrinterExtraDuplex() const { return m_PrinterExtraDuplex; }
    qint16 PrinterExtraYResolution() const { return m_PrinterExtraYResolution; }
    qint16 PrinterExtraTTOption() const { return m_PrinterExtraTTOption; }
    qint16 PrinterExtraCollate() const { return m_PrinterExtraCollate; }
    qint32 PrinterExtraDisplayFlags() const { return m_PrinterExtraDisplayFlags; }
    qint16 PrinterExtraDriverOffset() const { return m_PrinterExtraDriverOffset; }
    qint16 PrinterExtraDeviceOffset() const { return m_PrinterExtraDeviceOffset; }
    qint16 PrinterExtraOutputOffset() const { return m_PrinterExtraOutputOffset; }
    qint16 PrinterExtraDefault() const { return m_PrinterExtraDefault; }
    QString PrinterExtraExtra() const { return m_PrinterExtraExtra; }

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_AmbientChanged(const QString& PropertyName) override;

private:
    void ResolveOwner();
    void CheckUserMode() const;
    // The cancel rule: error 32755 with CancelError; returns normally otherwise.
    void Cancelled() const;
    void ShowFile(bool save);
    void ShowDesignLook();

    platform::HWND ownerHwnd_ = 0;
    QList<quint32> customColors_;
    quint32 m_Color = 0;
    bool m_CancelError = false;
    qint32 m_Flags = 0;
    QString m_DefaultExt = QString();
    QString m_FileName = QString();
    QString m_Filter = QString();
    QString m_InitDir = QString();
    QString m_DialogTitle = QString();
    QString m_FileTitle = QString();
    qint16 m_Copies = 1;
    qint16 m_FilterIndex = 0;
    qint16 m_MaxFileSize = 260;
    qint16 m_FileOffset = 0;
    qint16 m_ExtensionOffset = 0;
    bool m_FontBold = false;
    QString m_FontName = QString();
    float m_FontSize = 8;
    bool m_FontStrikeThru = false;
    bool m_FontUnderLine = false;
    qint32 m_FontCharSet = 0;
    bool m_FontItalic = false;
    qint32 m_hDC = 0;
    bool m_PrinterDefault = false;
    qint16 m_Min = 0;
    qint16 m_Max = 0;
    qint16 m_FromPage = 0;
    qint16 m_ToPage = 0;
    qint32 m_Orientation = 1;
    qint16 m_Action = 0;
    qint16 m_HelpCommand = 0;
    qint32 m_HelpContext = 0;
    QString m_HelpFile = QString();
    QString m_HelpKey = QString();
    QString m_PrinterName = QString();
    qint32 m_PrinterDefaultSource = 0;
    QString m_FolderPath = QString();
    qint32 m_BrowseSpecialFolder = 0;
    qint16 m_PrinterExtraSpecVersion = 0;
    qint16 m_PrinterExtraDriverVersion = 0;
    qint32 m_PrinterExtraFields = 0;
    qint16 m_PrinterExtraPaperSize = 0;
    qint16 m_PrinterExtraPaperLength = 0;
    qint16 m_PrinterExtraPaperWidth = 0;
    qint16 m_PrinterExtraScale = 0;
    qint16 m_PrinterExtraPrintQuality = 0;
    qint16 m_PrinterExtraColor = 0;
    qint16 m_PrinterExtraDuplex = 0;
    qint16 m_PrinterExtraYResolution = 0;
    qint16 m_PrinterExtraTTOption = 0;
    qint16 m_PrinterExtraCollate = 0;
    qint32 m_PrinterExtraDisplayFlags = 0;
    qint16 m_PrinterExtraDriverOffset = 0;
    qint16 m_PrinterExtraDeviceOffset = 0;
    qint16 m_PrinterExtraOutputOffset = 0;
    qint16 m_PrinterExtraDefault = 0;
    QString m_PrinterExtraExtra = QString();
};

}  // namespace zeltan
