#pragma once
// A scripted stand-in for everything that would wait for a person: it answers from queues and
// records what was asked. Install it for the lifetime of a test with ScopedScriptedUi.

#include "platform/commands/ConsoleRun.h"
#include "platform/dialogs/UserInterface.h"
#include "res/resource.h"

#include <QDialog>
#include <QFont>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

class ScriptedUi : public CUserInterface {
public:
    struct MessageRecord {
        QString text;
        QString caption;
        UINT type;
    };

    // Answers, consumed in order. An empty queue answers IDOK / cancel / the real dialog's result.
    QQueue<int> messageAnswers;
    QQueue<QString> fileAnswers;   // an empty string cancels the chooser
    QQueue<QString> folderAnswers; // the same for the folder chooser
    QQueue<std::function<bool(QFont*)>> fontAnswers;
    QQueue<std::function<int(QDialog*)>>
        modalAnswers; // drives a built dialog; usually returns dialog->result()
    QQueue<int> commandResults;
    bool printAnswer = true;

    // What was asked.
    QList<MessageRecord> messages;
    QList<FileChooserRequest> fileRequests;
    QList<QString> folderRequests; // the folder each folder chooser started in
    QStringList commandLines;
    // The log file named with each command line (empty when none was).
    QStringList commandLogs;
    // The folder each line started without waiting was to run in.
    QStringList commandFolders;
    int fontRequests = 0;
    int printRequests = 0;
    int beeps = 0;
    QList<QDialog*> modalDialogs; // valid only while the dialog runs

    // Optional hooks run when a command line is "run", e.g. to look at the script on disk.
    std::function<void(const QString&)> onCommandLine;

    int MessageBox(QWidget*, const QString& text, const QString& caption, UINT type) override
    {
        messages.append({text, caption, type});
        return messageAnswers.isEmpty() ? IDOK : messageAnswers.dequeue();
    }
    bool ChooseFile(QWidget*, const FileChooserRequest& request, QString* path) override
    {
        fileRequests.append(request);
        if (fileAnswers.isEmpty())
            return false;
        *path = fileAnswers.dequeue();
        return !path->isEmpty();
    }
    bool ChooseFolder(QWidget*, const QString&, QString* folder) override
    {
        folderRequests.append(*folder);
        if (folderAnswers.isEmpty())
            return false;
        *folder = folderAnswers.dequeue();
        return !folder->isEmpty();
    }
    bool ChooseFont(QWidget*, QFont* font) override
    {
        ++fontRequests;
        return fontAnswers.isEmpty() ? false : fontAnswers.dequeue()(font);
    }
    bool PrintDialog(QWidget*, QPrinter*) override
    {
        ++printRequests;
        return printAnswer;
    }
    bool PageSetupDialog(QWidget*, QPrinter*) override { return false; }
    int RunModal(QDialog* dialog) override
    {
        if (modalAnswers.isEmpty())
            return IDCANCEL;
        modalDialogs.append(dialog);
        const int result = modalAnswers.dequeue()(dialog);
        modalDialogs.removeAll(dialog);
        return result;
    }
    int RunCommandLine(const QString& line, const QString& logPath = QString()) override
    {
        commandLines.append(line);
        commandLogs.append(logPath);
        if (onCommandLine)
            onCommandLine(line);
        return commandResults.isEmpty() ? 0 : commandResults.dequeue();
    }
    // Runs the line at once, as RunCommandLine does, and hands back a run that has ended.
    CConsoleRun* StartCommandLine(const QString& line, const QString& logPath,
                                  const QString& folder) override
    {
        commandFolders.append(folder);
        return CConsoleRun::MakeEnded(RunCommandLine(line, logPath));
    }
    void Beep() override { ++beeps; }
};

class ScopedScriptedUi {
public:
    explicit ScopedScriptedUi(ScriptedUi& ui) : m_previous(AfxSetUserInterface(&ui)) {}
    ~ScopedScriptedUi() { AfxSetUserInterface(m_previous); }

private:
    CUserInterface* m_previous;
};
