#pragma once
// Real modal loops and the real interpreter; only the file chooser and message boxes answer
// from the script. What was run is still recorded, for the tests to look at.

#include "common/ScriptedUi.h"
#include "platform/commands/CommandLine.h"

class RealRunUi : public ScriptedUi {
public:
    int RunModal(QDialog* dialog) override { return CUserInterface::RunModal(dialog); }
    int RunCommandLine(const QString& line, const QString& logPath = QString()) override
    {
        commandLines.append(line);
        commandLogs.append(logPath);
        return RunCommandLineReal(line, logPath);
    }
};
