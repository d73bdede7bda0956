// The workbench as a recovery test needs it in a process of its own: it opens the file it is
// given, types into it as the keyboard would, says "typed" on its output, and runs on until it
// is killed or told to end.

#include "app/OrvalisApp.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditView.h"
#include "platform/windows/MDIFrameWnd.h"

#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <cstdio>

namespace {

class CTypingApp : public COrvalisApp {
public:
    CTypingApp(const QString& file, const QByteArray& text) : m_file(file), m_text(text) {}

protected:
    void OnMessageLoopStart() override
    {
        COrvalisApp::OnMessageLoopStart();
        QTimer::singleShot(0, m_pMainWnd, [this] { typeIntoTheFile(); });
    }

private:
    void typeIntoTheFile()
    {
        CDocument* doc = OpenDocumentFile(m_file);
        auto* view = doc ? dynamic_cast<CEditView*>(doc->GetFirstView()) : nullptr;
        if (!view) {
            std::printf("no document\n");
            std::fflush(stdout);
            return;
        }
        view->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_REPLACESEL, m_text.constData());
        std::printf("typed\n");
        std::fflush(stdout);
    }

    QString m_file;
    QByteArray m_text;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    CTypingApp app(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]));
    // The file and the text are ours, not a request of the desktop's.
    return app.Run(1, argv);
}
