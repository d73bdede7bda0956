// An installed program registers the type with the desktop entry it was installed with: the
// user's association names that entry, and nothing of the user's names the program's folder.

#include "platform/shell/ShellRegistration.h"

#include "JavaShellType.h"
#include "common/FileBytes.h"
#include "common/XdgSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Checks which desktop entry and which per-user files a type registration leaves behind. Each test
// gets a fresh sandbox whose system folder already holds an entry with an Exec line naming
// program(). A test then passes the type from javaType() to AfxRegisterShellFileType() and
// compares mimeapps.list, and in one case the whole user data folder, with exact expected content.
// The last test changes the type's exePath so that it no longer matches the system entry.
class TestInstalledRegistration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void installedProgramWritesNoEntryOfItsOwn();
    void defaultIsTakenOverFromOurFormerEntryOnly_data();
    void defaultIsTakenOverFromOurFormerEntryOnly();
    void copyThatIsNotTheInstalledOneRegistersItself();

private:
    ShellFileType javaType() const;
    QString program() const { return m_sandbox->path(QStringLiteral("prefix/bin/orvalis")); }
    QString mimeAppsPath() const { return m_sandbox->path(QStringLiteral("config/mimeapps.list")); }
    QStringList userDataFiles() const;

    std::unique_ptr<XdgSandbox> m_sandbox;
};

void TestInstalledRegistration::init()
{
    m_sandbox = std::make_unique<XdgSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(writeProgram(program()));
    // Exec must carry the same path that javaType() passes on, or the program under test would not
    // count as the installed one.
    QVERIFY(writeBytes(m_sandbox->path(QStringLiteral("system/share/applications/orvalis.desktop")),
                       "[Desktop Entry]\nType=Application\nName=Orvalis\nExec=" +
                           program().toUtf8() + " /dde %F\nIcon=orvalis\n"));
}

void TestInstalledRegistration::cleanup()
{
    // Without this, the assignment in init() would build the next sandbox while the old one still
    // exists.
    m_sandbox.reset();
}

ShellFileType TestInstalledRegistration::javaType() const
{
    return javaShellType(program(), 32);
}

// Every file below the user's data folder, relative to it.
QStringList TestInstalledRegistration::userDataFiles() const
{
    const QDir data(m_sandbox->path(QStringLiteral("data")));
    QStringList files;
    QStringList pending{data.path()};
    // Walks the tree with a queue instead of recursion; folders themselves are not reported, so an
    // empty one goes unnoticed.
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
            if (info.isDir())
                pending.append(info.filePath());
            else
                files.append(data.relativeFilePath(info.filePath()));
        }
    }
    files.sort();
    return files;
}

void TestInstalledRegistration::installedProgramWritesNoEntryOfItsOwn()
{
    AfxRegisterShellFileType(javaType());

    // Comparing the whole list makes any additional file fail the test, a desktop entry under
    // applications included.
    QCOMPARE(userDataFiles(), QStringList{"icons/hicolor/32x32/mimetypes/text-x-java.png"});
    QCOMPARE(fileBytes(mimeAppsPath()),
             QByteArray("[Default Applications]\ntext/x-java=orvalis.desktop\n\n"
                        "[Added Associations]\ntext/x-java=orvalis.desktop;\n"));
}

void TestInstalledRegistration::defaultIsTakenOverFromOurFormerEntryOnly_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The default is replaced, but the added associations keep the former entry and get the new
    // one appended.
    QTest::newRow("former entry of ours")
        << QByteArray("[Default Applications]\ntext/x-java=orvalis.document.desktop;\n"
                      "[Added Associations]\ntext/x-java=orvalis.document.desktop;\n")
        << QByteArray("[Default Applications]\ntext/x-java=orvalis.desktop\n"
                      "[Added Associations]\ntext/x-java=orvalis.document.desktop;"
                      "orvalis.desktop;\n");
    // The new default drops kate.desktop too, and the missing group is added with the file's own
    // CRLF line ends.
    QTest::newRow("former entry of ours ahead of another")
        << QByteArray(
               "[Default Applications]\r\ntext/x-java=orvalis.document.desktop;kate.desktop\r\n")
        << QByteArray("[Default Applications]\r\ntext/x-java=orvalis.desktop\r\n\r\n"
                      "[Added Associations]\r\ntext/x-java=orvalis.desktop;\r\n");
    // Kate comes first, so it is the effective default, and our former entry behind it is no
    // reason to take over.
    const QByteArray another = "[Default Applications]\n"
                               "text/x-java=kate.desktop;orvalis.document.desktop;\n"
                               "[Added Associations]\ntext/x-java=orvalis.desktop;\n";
    QTest::newRow("another program's") << another << another;
    // The semicolon after the default must survive: a rewritten line would end without one, as in
    // the first row.
    const QByteArray ours = "[Default Applications]\ntext/x-java=orvalis.desktop;\n"
                            "[Added Associations]\ntext/x-java=orvalis.desktop;\n";
    QTest::newRow("ours already") << ours << ours;
}

void TestInstalledRegistration::defaultIsTakenOverFromOurFormerEntryOnly()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QVERIFY(writeBytes(mimeAppsPath(), before));
    AfxRegisterShellFileType(javaType());
    QCOMPARE(fileBytes(mimeAppsPath()), after);
}

void TestInstalledRegistration::copyThatIsNotTheInstalledOneRegistersItself()
{
    ShellFileType type = javaType();
    // Differs from the path in the system entry's Exec line, which is what makes this copy a
    // separate program.
    type.exePath = m_sandbox->path(QStringLiteral("build/bin/orvalis"));
    QVERIFY(writeBytes(type.exePath, "#!/bin/sh\n"));

    AfxRegisterShellFileType(type);

    const QByteArray entry =
        fileBytes(m_sandbox->path(QStringLiteral("data/applications/orvalis.document.desktop")));
    QVERIFY(entry.contains("\nExec=" + type.exePath.toUtf8() + " /dde %F\n"));
    // The line end right after the name matches only the default, since the added associations end
    // in a semicolon.
    QVERIFY(fileBytes(mimeAppsPath()).contains("text/x-java=orvalis.document.desktop\n"));
}

QTEST_GUILESS_MAIN(TestInstalledRegistration)
#include "tst_installedregistration.moc"
