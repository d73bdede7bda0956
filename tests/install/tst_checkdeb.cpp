// The package check's Depends rule: Depends must name exactly the packages that hold the
// libraries the programs in the package link, as their NEEDED entries say. Each case packs the
// built interpreter (which links Qt Core, the C++ runtime and the C library) into a small package
// with a Depends line of its own and runs the check on it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestCheckDeb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dependsMustMatchTheLinkedLibraries_data();
    void dependsMustMatchTheLinkedLibraries();

private:
    // The path of a package holding usr/bin/orvalis-cmd with this Depends line; empty on failure.
    QString makePackage(const QString& name, const QByteArray& depends);

    QTemporaryDir m_dir;
};

namespace {

const QString kScript = QStringLiteral(ORVALIS_SOURCE_DIR "/../scripts/check-deb-depends.sh");

// What the interpreter links here, each package with the version Debian 12's shlibs give it.
const QByteArray kLinked = "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libqt6core6 (>= 6.4.0), "
                           "libstdc++6 (>= 11)";

} // namespace

void TestCheckDeb::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* tool : {"dpkg-deb", "dpkg", "readelf"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    // The Depends lines of the cases are those of a plain build; a sanitizer build's interpreter
    // links the sanitizers' runtimes too (the plain build of the same suite runs these cases).
    QProcess elf;
    elf.start(QStringLiteral("readelf"),
              {QStringLiteral("-d"), QStringLiteral(ORVALIS_BIN_DIR "/orvalis-cmd")});
    QVERIFY(elf.waitForFinished(60000));
    const QByteArray dynamic = elf.readAllStandardOutput();
    QVERIFY(dynamic.contains("(NEEDED)"));
    if (dynamic.contains("[libasan.so") || dynamic.contains("[libubsan.so"))
        QSKIP("the interpreter of this build links the sanitizers' runtimes");
    // The libraries are found in the dpkg database, as they are where the package is made.
    QProcess owner;
    owner.start(QStringLiteral("dpkg"),
                {QStringLiteral("-S"), QStringLiteral("*/libQt6Core.so.6")});
    QVERIFY(owner.waitForFinished(60000));
    if (owner.exitCode() != 0)
        QSKIP("Qt Core does not come from a Debian package here");
}

QString TestCheckDeb::makePackage(const QString& name, const QByteArray& depends)
{
    const QString tree = m_dir.filePath(name);
    if (!QDir().mkpath(tree + "/DEBIAN") || !QDir().mkpath(tree + "/usr/bin"))
        return QString();
    if (!QFile::copy(QStringLiteral(ORVALIS_BIN_DIR "/orvalis-cmd"), tree + "/usr/bin/orvalis-cmd"))
        return QString();
    QProcess arch;
    arch.start(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    if (!arch.waitForFinished(60000))
        return QString();
    QFile control(tree + "/DEBIAN/control");
    if (!control.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text =
        "Package: orvalis\nVersion: 1.0\nArchitecture: " + arch.readAllStandardOutput().trimmed() +
        "\nMaintainer: Tests <tests@example.org>\nDescription: test package\n";
    if (!depends.isEmpty())
        text += "Depends: " + depends + "\n";
    control.write(text);
    control.close();
    const QString deb = m_dir.filePath(name + ".deb");
    QProcess build;
    build.start(QStringLiteral("dpkg-deb"),
                {QStringLiteral("--root-owner-group"), QStringLiteral("--build"), tree, deb});
    if (!build.waitForFinished(120000) || build.exitCode() != 0)
        return QString();
    return deb;
}

void TestCheckDeb::dependsMustMatchTheLinkedLibraries_data()
{
    QTest::addColumn<QByteArray>("depends");
    QTest::addColumn<bool>("passes");
    // What the check must say about the package, each on a line of its messages.
    QTest::addColumn<QStringList>("complaints");

    QTest::newRow("exact") << kLinked << true << QStringList();
    QTest::newRow("arch-qualified, alternatives")
        << QByteArray("libc6:amd64 (>= 2.34) | libc6-udeb, libgcc-s1, libqt6core6, libstdc++6")
        << true << QStringList();
    QTest::newRow("a missing dependency")
        << QByteArray("libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)") << false
        << QStringList{"Depends lacks libqt6core6 (for libQt6Core.so.6)"};
    QTest::newRow("an extra dependency")
        << QByteArray(kLinked + ", libqt6network6 (>= 6.4.0)") << false
        << QStringList{"Depends names libqt6network6, which no program in the package needs"};
    QTest::newRow("one missing, one extra")
        << QByteArray("libc6 (>= 2.34), libgcc-s1 (>= 3.0), libqt6network6, libstdc++6 (>= 11)")
        << false
        << QStringList{"Depends lacks libqt6core6 (for libQt6Core.so.6)",
                       "Depends names libqt6network6, which no program in the package needs"};
    QTest::newRow("no Depends at all")
        << QByteArray() << false
        << QStringList{"Depends lacks libc6 (for libc.so.6)",
                       "Depends lacks libgcc-s1 (for libgcc_s.so.1)",
                       "Depends lacks libqt6core6 (for libQt6Core.so.6)",
                       "Depends lacks libstdc++6 (for libstdc++.so.6)"};
}

void TestCheckDeb::dependsMustMatchTheLinkedLibraries()
{
    QFETCH(QByteArray, depends);
    QFETCH(bool, passes);
    QFETCH(QStringList, complaints);

    const QString deb =
        makePackage(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'), depends);
    QVERIFY(!deb.isEmpty());
    QProcess check;
    check.start(QStringLiteral("sh"), {kScript, deb});
    QVERIFY(check.waitForFinished(120000));
    const QString messages = QString::fromUtf8(check.readAllStandardError());
    QVERIFY2((check.exitCode() == 0) == passes, qPrintable(messages));
    const QStringList lines = messages.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), complaints.size());
    for (const QString& complaint : complaints)
        QVERIFY2(lines.contains(QStringLiteral("check-deb: ") + complaint), qPrintable(messages));
}

QTEST_GUILESS_MAIN(TestCheckDeb)
#include "tst_checkdeb.moc"
