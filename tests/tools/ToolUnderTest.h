/*
 * Builds one of the three dialogs and hands back pointers to its members beside the ids of the
 * matching controls, so that a test can set or read a value either way without knowing which
 * dialog it has. make() picks the dialog by kind and fills in the whole set. The pointers lead
 * into the object that the dialog member owns, so they are good only while it lives. Moving the
 * struct keeps them good, since the dialog itself stays where it is on the heap.
 */
#pragma once
// One of the three tool dialogs, seen through what they have in common, so that a test can run
// the same steps on each.

#include "res/resource.h"
#include "tools/AppletViewerDlg.h"
#include "tools/BuildDlg.h"
#include "tools/ExecuteJavaDlg.h"

#include <QMetaType>
#include <memory>

enum class ToolKind { Build, Execute, Applet };
// Lets a ToolKind travel in a QVariant, which a column of a QTest data table needs.
Q_DECLARE_METATYPE(ToolKind)

struct ToolUnderTest {
    std::unique_ptr<CDialog> dialog;
    int* runTool = nullptr;
    QString* file = nullptr;
    QString* text = nullptr; // Arguments or Class Path
    QString* javaHome = nullptr;
    QString* swingHome = nullptr;
    QString* command = nullptr;
    UINT checkId = 0, fileId = 0, textId = 0, javaHomeId = 0, swingHomeId = 0, commandId = 0;
    UINT browseId = 0;
    QString scriptName;

    // The constructor is called with the homes in the order the frame gives them.
    static ToolUnderTest make(ToolKind kind, const QString& javaHome, const QString& swingHome)
    {
        ToolUnderTest t;
        switch (kind) {
        case ToolKind::Build: {
            // This dialog takes the Swing home first, the other two the Java home first. Both are
            // strings, so a swapped pair would still compile.
            auto* d = new CBuildDlg(nullptr, swingHome, javaHome);
            t.dialog.reset(d);
            t.runTool = &d->m_bRunTool;
            t.file = &d->m_strSourceFile;
            t.text = &d->m_strArguments;
            t.javaHome = &d->m_strJavaHome;
            t.swingHome = &d->m_strSwingHome;
            t.command = &d->m_strCommand;
            t.checkId = IDC_JAVAC_CHECK;
            t.fileId = IDC_SOURCE_FILE;
            t.textId = IDC_BUILD_ARGUMENTS;
            t.javaHomeId = IDC_BUILD_JAVA_HOME;
            t.swingHomeId = IDC_BUILD_SWING_HOME;
            t.commandId = IDC_COMMAND;
            t.browseId = IDC_BUILD_BROWSE;
            t.scriptName = QStringLiteral("TempFileForCorvaneXXX.bat");
            break;
        }
        case ToolKind::Execute: {
            auto* d = new CExecuteJavaDlg(nullptr, javaHome, swingHome);
            t.dialog.reset(d);
            t.runTool = &d->m_bRunTool;
            // The file slot holds a class name here, not a path to a source.
            t.file = &d->m_strClassName;
            t.text = &d->m_strArguments;
            t.javaHome = &d->m_strJavaHome;
            t.swingHome = &d->m_strSwingHome;
            t.command = &d->m_strCommand;
            t.checkId = IDC_JAVA_CHECK;
            t.fileId = IDC_CLASS_NAME;
            t.textId = IDC_EXEC_ARGUMENTS;
            t.javaHomeId = IDC_EXEC_JAVA_HOME;
            t.swingHomeId = IDC_SWING_HOME;
            t.commandId = IDC_EXEC_COMMAND;
            t.browseId = IDC_BROWSE;
            t.scriptName = QStringLiteral("TempFileForOrvalisXXX.bat");
            break;
        }
        case ToolKind::Applet: {
            auto* d = new CAppletViewerDlg(nullptr, javaHome, swingHome);
            t.dialog.reset(d);
            t.runTool = &d->m_bRunTool;
            t.file = &d->m_strHtmlFile;
            t.text = &d->m_strClassPath;
            t.javaHome = &d->m_strJavaHome;
            t.swingHome = &d->m_strSwingHome;
            t.command = &d->m_strCommand;
            t.checkId = IDC_APPLET_CHECK;
            t.fileId = IDC_HTML_FILE;
            t.textId = IDC_CLASS_PATH;
            t.javaHomeId = IDC_APPLET_JAVA_HOME;
            // IDC_SWING_HOME and IDC_BROWSE serve the Execute dialog too, and IDC_COMMAND the
            // Build dialog. An id names a control only within its own dialog.
            t.swingHomeId = IDC_SWING_HOME;
            t.commandId = IDC_COMMAND;
            t.browseId = IDC_BROWSE;
            t.scriptName = QStringLiteral("TempFileForOrvalis.bat");
            break;
        }
        }
        return t;
    }
};
