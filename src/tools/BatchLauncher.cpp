#include "tools/BatchLauncher.h"

#include "platform/dialogs/UserInterface.h"
#include "platform/files/ByteString.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"
#include "tools/ErrorDlg.h"
#include "tools/HintDlg.h"
#include "tools/ToolOutput.h"
#include "tools/ToolRun.h"

#include <QDir>
#include <QFile>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CBatchLauncher::Launch(QString& strCommand, const QString& strScriptName, int bRunTool,
                            const QString& strFileField, CToolOutput* pOutput)
{
    const QString strInTheWay = WriteScript(strScriptName, strCommand);
    const bool bLaunch = bRunTool == 1 && !strFileField.isEmpty();
    // Where something else holds the script's name, the interpreter would run that instead,
    // somebody else's script included.
    if (!bLaunch || !strInTheWay.isEmpty()) {
        auto error = std::make_unique<CErrorDlg>(bLaunch ? strInTheWay : QString());
        error->DoModal();
        return false;
    }
    auto hint = std::make_unique<CHintDlg>();
    hint->DoModal();
    hint.reset();
    // The script runs, and is deleted, without the workbench waiting: the dialog closes as it
    // starts. What the interpreter returns tells nothing the user has not seen in its window.
    RunScript(strScriptName, pOutput);
    strCommand = QStringLiteral("del ") + strScriptName;
    return true;
}

void CBatchLauncher::RunScript(const QString& strScriptName, CToolOutput* pOutput)
{
    auto run = std::make_unique<CToolRun>(strScriptName, QDir::currentPath(), pOutput != nullptr);
    run->Start();
    if (!pOutput) {
        run->WaitForFinished();
        return;
    }
    if (run->IsFinished())
        *pOutput = run->Output();
    else
        pOutput->m_pRun = run.release();
}

QString CBatchLauncher::WriteScript(const QString& strScriptName, const QString& strText)
{
    // The script is made anew, never written through what has that name already: in a shared
    // folder it may be somebody else's link to a file of ours. What cannot be removed stays in
    // the way, and so does anything that takes the name between the removal and the creation.
    // A script that cannot be made where nothing is in its way (a folder we may not write to)
    // shows up later, in the interpreter's window, as a script it cannot find.
    const QByteArray name = QFile::encodeName(strScriptName);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return InTheWay(strScriptName, errno);
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? InTheWay(strScriptName, EEXIST) : QString();
    // Text mode: each line feed reaches the disk as CR LF, and the file ends with the last
    // character of the command line.
    // The homes may hold bytes of the settings file that are not UTF-8; they go in as read.
    const QByteArray bytes = AfxEncodeBytes(strText).replace("\n", "\r\n");
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    return QString();
}

QString CBatchLauncher::InTheWay(const QString& strScriptName, int nError)
{
    QString strWhy = QString::fromLocal8Bit(std::strerror(nError));
    struct stat st {};
    if (::lstat(QFile::encodeName(strScriptName).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            strWhy = AfxLoadString(IDS_SCRIPT_FOLDER);
        else if (st.st_uid != ::geteuid())
            strWhy = AfxLoadString(IDS_SCRIPT_OTHER_OWNER);
    }
    return AfxLoadString(IDP_SCRIPT_IN_THE_WAY)
        .arg(QDir::current().absoluteFilePath(strScriptName), strWhy);
}
