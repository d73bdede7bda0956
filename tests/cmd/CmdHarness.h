#pragma once
// Runs the real orvalis-cmd in a temporary folder of its own, for the tests of what it does
// with the scripts and the programs they name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct CmdRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CmdHarness {
public:
    // Call from init(): a fresh folder and the environment of the test.
    bool reset()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        root = QDir(m_dir->path()).canonicalPath();
        env = QProcessEnvironment::systemEnvironment();
        program = QStringLiteral(ORVALIS_BIN_DIR "/orvalis-cmd");
        return m_dir->isValid();
    }

    // Starts the interpreter in folder (the root when empty); stdin stays open until finish().
    void start(QProcess& process, const QStringList& arguments, const QString& folder = {}) const
    {
        process.setWorkingDirectory(folder.isEmpty() ? root : folder);
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    CmdRun run(const QStringList& arguments, const QString& folder = {},
               const QByteArray& input = {}) const
    {
        QProcess process;
        start(process, arguments, folder);
        CmdRun result;
        if (!process.waitForStarted())
            return result;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000))
            process.kill();
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    CmdRun runScript(const QByteArray& script, const QStringList& options = {},
                     const QString& folder = {}) const
    {
        const QString where = folder.isEmpty() ? root : folder;
        writeFile(where + "/TempFileForCorvaneXXX.bat", script);
        return run(options + QStringList{"/c", "TempFileForCorvaneXXX.bat"}, where);
    }

    // Also makes the folders on the way.
    static bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        // The interpreter runs no script that others may change, whatever the umask.
        QFile::Permissions permissions =
            file.permissions() & ~(QFile::WriteGroup | QFile::WriteOther);
        if (executable)
            permissions |= QFile::ExeOwner;
        return file.setPermissions(permissions);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QString root;            // the folder, as the interpreter sees it
    QProcessEnvironment env; // what the interpreter is started with
    QString program;         // the interpreter to run

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
