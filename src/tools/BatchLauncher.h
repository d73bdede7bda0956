#pragma once
// What the OK buttons of the tool dialogs share once the script text is composed: the script
// is written into the current directory, run by the command interpreter and deleted again.

#include <QString>

struct CToolOutput;

class CBatchLauncher {
public:
    // Writes strCommand to strScriptName. When bRunTool is 1 and strFileField is not empty,
    // shows the hint, starts the script (its delete follows when it ends), puts the delete
    // command into strCommand and returns true: the dialog then finishes with the framework's
    // OK while the script still runs. Otherwise shows the error dialog, leaves the script on
    // disk and returns false. When pOutput is given, what the script's programs printed is
    // logged and read back into it, or, while the script still runs, pOutput->m_pRun is the
    // run that will; without it the launch waits for the run to end.
    static bool Launch(QString& strCommand, const QString& strScriptName, int bRunTool,
                       const QString& strFileField, CToolOutput* pOutput = nullptr);

private:
    static void RunScript(const QString& strScriptName, CToolOutput* pOutput);
    static void WriteScript(const QString& strScriptName, const QString& strText);
};
