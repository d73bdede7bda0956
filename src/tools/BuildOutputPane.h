#pragma once
// The pane below the document windows that shows what the last Build or run printed. javac's
// diagnostics and the frames of a stack trace are messages: a double-click, or the next and
// previous message commands, open the file they name with the caret on their line and column.

#include "platform/commands/CmdTarget.h"
#include "tools/CompilerMessages.h"

#include <QDockWidget>
#include <QHash>

class QLabel;
class QPlainTextEdit;
struct CToolOutput;

// While its text has the focus, the pane takes Copy and Select All before the document window.
class CBuildOutputPane : public QDockWidget, public CCmdTarget {
    Q_OBJECT
public:
    enum class Mode { Build, Run };

    explicit CBuildOutputPane(QWidget* pParent);

    // Replaces what the pane shows; true when the output holds something worth opening the
    // pane for. More of an output shown before (CToolOutput::m_nStream) only adds its new
    // lines, reading again the last messages that they may change; the pane shows what it
    // would show for the whole, and the message gone to and the place scrolled to stay.
    bool ShowOutput(const CToolOutput& output, Mode mode);

    // Find in Files: the pane is emptied and shows the summary; hits come in batches after,
    // each line a message that leads to its place (paths absolute, one per message), when the
    // file lies below the searched folder as a message of a run must lie below the run's.
    void BeginSearch(const QString& summary, const QString& folder);
    void AppendHits(const QStringList& lines, const QList<CCompilerMessages::Message>& messages,
                    const QStringList& paths);
    void SetSummary(const QString& summary);

    QString GetSummary() const;
    QString GetText() const;
    // The messages that name a file found to open, in the order of the output.
    int GetMessageCount() const { return int(m_messages.size()); }
    const CCompilerMessages::Message& GetMessage(int nIndex) const { return m_messages[nIndex]; }
    QString GetMessagePath(int nIndex) const { return m_paths[nIndex]; }
    // The message gone to last; -1 before the first.
    int GetCurrentMessage() const { return m_nCurrent; }
    // The first line of the output that a message begins on, for a pointing device.
    int GetMessageLine(int nIndex) const { return m_messages[nIndex].firstLine; }
    QPlainTextEdit* GetOutputView() const { return m_pText; }

    // They go round: after the last message comes the first again.
    void NextMessage();
    void PrevMessage();
    void GoToMessage(int nIndex);

    bool HasFocus() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void useFixedFont();
    bool showWhole(const CToolOutput& output, Mode mode);
    bool appendOutput(const CToolOutput& output);
    void showSummary();
    void setMessages(const QList<CCompilerMessages::Message>& messages, const QString& folder);
    // Those that name a file found to open are added and marked.
    void appendMessages(const QList<CCompilerMessages::Message>& messages);
    // Marks the messages from that index on.
    void markMessages(qsizetype nFrom);
    void selectCurrent();
    int messageAtLine(int nLine) const;
    static void openAt(const QString& path, int nLine, int nColumn);

    QLabel* m_pSummary;
    QPlainTextEdit* m_pText;
    QList<CCompilerMessages::Message> m_messages;
    QStringList m_paths;
    // The folder the tool ran in, where the messages' relative names start.
    QString m_strFolder;
    int m_nCurrent = -1;
    // The lines shown (less the pane's own last line for a cut output) and every message read
    // from them, found or not, for the summary and for what more output changes.
    QStringList m_lines;
    QList<CCompilerMessages::Message> m_parsed;
    Mode m_mode = Mode::Build;
    // A message's file as found, by what it names.
    QHash<QString, QString> m_resolved;
    // How far the output shown has been taken in, for when more of it comes.
    struct Stream {
        quint64 id = 0; // 0: what the pane shows does not grow
        Mode mode = Mode::Build;
        // The bytes up to the last line feed.
        qsizetype consumed = 0;
        // The last line shown has no line feed yet.
        bool partial = false;
        // Cut: more output changes nothing.
        bool closed = false;
    } m_stream;
    bool m_bFixedFont = false;
    int m_nSearchLines = 0;
};
