#include "platform/dialogs/UserInterface.h"

#include "platform/commands/CommandLine.h"
#include "platform/commands/ConsoleRun.h"
#include "platform/commands/InterpreterOptions.h"
#include "res/resource.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>

namespace {

CUserInterface g_realUserInterface;
CUserInterface* g_pUserInterface = &g_realUserInterface;

// "Description|pattern|...||" into the chooser's "Description (pattern)" entries.
QStringList nameFilters(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString pattern = parts[i + 1];
        if (description.isEmpty() && pattern.isEmpty())
            break;
        const QString shown = description.trimmed();
        if (shown.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            result << shown;
        else
            result << QStringLiteral("%1 (%2)").arg(shown, pattern);
    }
    return result;
}

QWidget* ownerOr(QWidget* owner)
{
    return owner ? owner : QApplication::activeWindow();
}

// Runs a dialog modally and gives the input focus back to the window it was shown over: the
// desktop does that itself when a window manager runs, but not always without one.
int execOver(QDialog& dialog)
{
    QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

// The open chooser's "read-only" box. Nothing reads it (a file opened from it is opened as any
// other), but the chooser offers it wherever it is asked to.
void addReadOnlyBox(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* box = new QCheckBox(QFileDialog::tr("Open as &read-only"), &dialog);
    box->setObjectName(QStringLiteral("readOnly"));
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
}

// The toolkit reads a typed name holding a double quote as a list of quoted names, so a typed
// a"b.java came back as b.java, another file. Our choosers take one file: the name is the text.
QString chosenPath(const QFileDialog& dialog, const QString& defaultExt)
{
    const QString selected = dialog.selectedFiles().constFirst();
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QString();
    if (!typed.contains(u'"'))
        return selected;
    QString path = dialog.directory().absoluteFilePath(typed);
    if (!defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + defaultExt;
    return path;
}

} // namespace

CUserInterface& AfxUserInterface()
{
    return *g_pUserInterface;
}

CUserInterface* AfxSetUserInterface(CUserInterface* ui)
{
    CUserInterface* previous = g_pUserInterface;
    g_pUserInterface = ui ? ui : &g_realUserInterface;
    return previous;
}

int CUserInterface::MessageBox(QWidget* owner, const QString& text, const QString& caption,
                               UINT type)
{
    QMessageBox box(ownerOr(owner));
    box.setWindowTitle(caption);
    box.setText(text);
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        choices = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    default:
        choices = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const Choice& c : choices)
        box.addButton(c.button);
    box.setDefaultButton(choices.front().button);
    execOver(box);
    for (const Choice& c : choices) {
        if (box.clickedButton() == box.button(c.button))
            return c.result;
    }
    // Closed with Esc or the close box: the box's cancel choice, or its only button.
    return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

bool CUserInterface::ChooseFile(QWidget* owner, const FileChooserRequest& request, QString* path)
{
    QFileDialog dialog(ownerOr(owner),
                       request.title.isEmpty()
                           ? (request.open ? QFileDialog::tr("Open") : QFileDialog::tr("Save As"))
                           : request.title);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(request.filter));
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // The chooser follows a name's own folder, so with a folder asked for it gets the name alone.
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialFolder.isEmpty()
                              ? request.initialName
                              : QFileInfo(request.initialName).fileName());
    if (request.open && !request.hideReadOnly)
        addReadOnlyBox(dialog);
    for (;;) {
        if (execOver(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        *path = chosenPath(dialog, request.defaultExt);
        const QString folder = QFileInfo(*path).absolutePath();
        if (!request.pathMustExist || QFileInfo(folder).isDir())
            return true;
        // The chooser itself refuses a name in a folder that is not there, and asks again.
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                             "correct directory name was given.")
                                 .arg(folder));
        dialog.setDirectory(QDir::currentPath());
    }
}

bool CUserInterface::ChooseFolder(QWidget* owner, const QString& title, QString* folder)
{
    QFileDialog dialog(ownerOr(owner), title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!folder->isEmpty())
        dialog.setDirectory(*folder);
    if (execOver(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *folder = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
    return true;
}

bool CUserInterface::ChooseFont(QWidget* owner, QFont* font)
{
    // Our own dialog rather than the desktop's, so that its effects (underline, strike-out) can
    // be taken away: the editor draws plain text only.
    QFontDialog dialog(*font, ownerOr(owner));
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts |
                      QFontDialog::NonScalableFonts);
    const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
    for (QGroupBox* effects : groups) {
        if (effects->findChildren<QCheckBox*>().isEmpty())
            continue;
        // The sample beside the effects would shrink to a sliver without them.
        for (QGroupBox* other : groups) {
            if (other != effects)
                other->setMinimumHeight(effects->sizeHint().height());
        }
        effects->hide();
    }
    if (execOver(dialog) != QDialog::Accepted)
        return false;
    *font = dialog.selectedFont();
    return true;
}

bool CUserInterface::PrintDialog(QWidget* owner, QPrinter* printer)
{
    QPrintDialog dialog(printer, ownerOr(owner));
    return execOver(dialog) == QDialog::Accepted;
}

bool CUserInterface::PageSetupDialog(QWidget* owner, QPrinter* printer)
{
    QPageSetupDialog dialog(printer, ownerOr(owner));
    return execOver(dialog) == QDialog::Accepted;
}

int CUserInterface::RunModal(QDialog* dialog)
{
    return execOver(*dialog);
}

int CUserInterface::RunCommandLine(const QString& line, const QString& logPath)
{
    return RunCommandLineReal(line, logPath);
}

CConsoleRun* CUserInterface::StartCommandLine(const QString& line, const QString& logPath,
                                              const QString& folder)
{
    QStringList words;
    if (!logPath.isEmpty())
        words << QString::fromLatin1(InterpreterOptions::Log) << logPath;
    words << QString::fromLatin1(InterpreterOptions::Command) << line;
    auto* run = new CConsoleRun;
    if (!run->Start(words, folder)) {
        delete run;
        return CConsoleRun::MakeEnded(-1);
    }
    return run;
}

void CUserInterface::Beep()
{
    QApplication::beep();
}
