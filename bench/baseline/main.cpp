// The baseline of the benchmarks: a bare Qt 6 + QScintilla window that does the least a text
// editor must do. It opens the file named on its command line, shows its name as the window's
// title, and saves it with Ctrl+S by a raw write, fsync and rename.

#include "../RawSave.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>
#include <Qsci/qsciscintilla.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* edit = new QsciScintilla(&window);
    window.setCentralWidget(edit);
    window.setWindowTitle(QStringLiteral("baseline"));
    const QStringList args = QCoreApplication::arguments();
    const QString path = args.size() > 1 ? args[1] : QString();
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            edit->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, uintptr_t(bytes.size()),
                                bytes.constData());
            edit->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
            window.setWindowTitle(QFileInfo(path).fileName());
        }
    }
    auto* save = new QShortcut(QKeySequence::Save, &window);
    QObject::connect(save, &QShortcut::activated, &window, [edit, path] {
        const auto* text = static_cast<const char*>(
            edit->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        saveRaw(path, QByteArray(text, edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    });
    window.resize(640, 1000);
    window.show();
    return QApplication::exec();
}
