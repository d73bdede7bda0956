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
    // disk and returns false. When something that is not ours to replace has the script's name,
    // nothing runs either: the error dialog names it and says why. When pOutput is given, what the
    // script's programs printed is logged and read back into it, or, while the script still runs,
    // pOutput->m_pRun is the run that will; without it the launch waits for the run to end.
    static bool Launch(QString& strCommand, const QString& strScriptName, int bRunTool,
                       const QString& strFileField, CToolOutput* pOutput = nullptr);

private:
    static void RunScript(const QString& strScriptName, CToolOutput* pOutput);
    // Empty when the script was written, or could not be made where nothing was in its way;
    // otherwise the error dialog's message about what holds the name.
    static QString WriteScript(const QString& strScriptName, const QString& strText);
    static QString InTheWay(const QString& strScriptName, int nError);
};
