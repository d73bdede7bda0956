#include "tools/BatchLauncher.h"

#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "tools/ErrorDlg.h"
#include "tools/HintDlg.h"
#include "tools/ToolLog.h"
#include "tools/ToolOutput.h"

#include <QDir>
#include <memory>

bool CBatchLauncher::Launch(QString& strCommand, const QString& strScriptName, int bRunTool,
                            const QString& strFileField, CToolOutput* pOutput)
{
    WriteScript(strScriptName, strCommand);
    if (bRunTool != 1 || strFileField.isEmpty()) {
        auto error = std::make_unique<CErrorDlg>();
        error->DoModal();
        return false;
    }
    auto hint = std::make_unique<CHintDlg>();
    hint->DoModal();
    hint.reset();
    // Both calls block until the interpreter has finished; what it returns tells nothing the
    // user has not already seen in its window.
    RunScript(strScriptName, pOutput);
    strCommand = QStringLiteral("del ") + strScriptName;
    AfxUserInterface().RunCommandLine(strCommand);
    return true;
}

void CBatchLauncher::RunScript(const QString& strScriptName, CToolOutput* pOutput)
{
    if (!pOutput) {
        AfxUserInterface().RunCommandLine(strScriptName);
        return;
    }
    const CToolLog log;
    pOutput->m_strFolder = QDir::currentPath();
    AfxUserInterface().RunCommandLine(strScriptName, log.Path());
    pOutput->m_bytes = log.Read(CToolLog::kMaxBytes, &pOutput->m_bCut);
    pOutput->m_bRan = true;
}

void CBatchLauncher::WriteScript(const QString& strScriptName, const QString& strText)
{
    // Text mode, one write: each line feed reaches the disk as CR LF, and the file ends with
    // the last character of the command line. A failure shows up later, in the interpreter's
    // window, as a script it cannot find.
    CTextWriter script(strScriptName);
    script.write(strText.toLocal8Bit());
    script.close();
}
