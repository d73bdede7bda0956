#pragma once
// One case of a test that runs the whole workbench: the scripted user installed, a fresh
// folder for the case's files, the settings file in a folder of its own (a close writes it, and
// the one that all tests share must stay as it is), and the current directory put back after.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "settings/SettingsFile.h"
#include "tools/DialogDriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

template <typename Ui = ScriptedUi> class WorkbenchCase {
public:
    WorkbenchCase() : m_scope(ui)
    {
        g_strSettingsFile = home.filePath(QStringLiteral("Orvalis.cfg"));
    }
    ~WorkbenchCase()
    {
        bench.reset();
        QDir::setCurrent(m_previousFolder);
    }
    WorkbenchCase(const WorkbenchCase&) = delete;
    WorkbenchCase& operator=(const WorkbenchCase&) = delete;

    // Starts the workbench, shown; a javaHome that is not empty replaces what it read.
    bool start(const QString& javaHome = QString())
    {
        bench = std::make_unique<Workbench>();
        if (!bench->started() || !dir.isValid() || !home.isValid())
            return false;
        if (!javaHome.isEmpty())
            bench->frame()->m_strJavaHome = javaHome;
        bench->frame()->show();
        return QTest::qWaitForWindowExposed(bench->frame());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // F5 as a person does it: Browse to the class file, OK, OK in the hint.
    bool go(const QString& classFile)
    {
        ui.fileAnswers.enqueue(classFile);
        ui.modalAnswers.enqueue([this](QDialog* tool) {
            ui.modalAnswers.enqueue([](QDialog*) { return int(IDOK); });
            DialogDriver::click(tool, IDC_BROWSE);
            DialogDriver::click(tool, IDOK);
            return tool->result();
        });
        return bench->frame()->SendCommand(ID_GO);
    }

    Ui ui;
    QTemporaryDir dir;
    QTemporaryDir home;
    std::unique_ptr<Workbench> bench;

private:
    ScopedScriptedUi m_scope;
    QString m_previousFolder = QDir::currentPath();
};
