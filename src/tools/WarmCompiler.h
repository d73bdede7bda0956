#pragma once
// The warm compiler behind F9: a JVM of ours per JDK home (one at a time) that keeps the JDK's
// own compiler loaded and compiled, so that a later build costs the compile and not javac's
// start. It speaks over a socket in a private folder of ours, and ends after its idle time,
// with the workbench, or when another JDK home is asked for. Whenever it cannot give the
// answer javac would (it is refused, crashes, or stays silent too long), it says Failed and
// the caller runs javac itself.

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QProcess;

class CWarmCompiler : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleSeconds = 15 * 60;
    // A server that says nothing for this long is taken for hung; it beats every 5 s.
    static constexpr int kAnswerMsecs = 30000;

    explicit CWarmCompiler(QObject* pParent = nullptr);
    ~CWarmCompiler() override;

    // Where the server's jar is installed beside the workbench.
    static QString ServerJar();

    // Starts the build of the javac arguments in folder; false (and nothing sent) when there
    // is no server for this JDK home. bFolderFree says that the arguments mean the same in any
    // folder, so that a server started elsewhere may take them.
    bool Compile(const QString& strJavaHome, const QString& strFolder, const QStringList& arguments,
                 bool bFolderFree);
    bool IsCompiling() const { return m_state != State::Idle; }
    // Ends the server, and with it any build it has.
    void Stop();
    // Ends the server when it has no build; one with a build ends at the next with another home.
    void EndUnlessCompiling();

    qint64 ServerPid() const;
    QString SocketPath() const { return m_strSocket; }
    // For tests, which cannot wait a quarter of an hour or half a minute.
    void SetIdleSeconds(int seconds) { m_nIdleSeconds = seconds; }
    void SetAnswerMsecs(int msecs) { m_nAnswerMsecs = msecs; }

signals:
    // What the compiler printed, as it comes.
    void Output(const QByteArray& bytes);
    // javac's exit status for the build.
    void Ended(int status);
    // No answer of the server's stands; run javac instead.
    void Failed();

private:
    enum class State { Idle, Starting, Building };

    bool startServer(const QString& strJavaHome, const QString& strFolder);
    void onServerOutput();
    void onServerFinished();
    void sendRequest();
    void onWritable();
    void onReadable();
    bool takeFrames();
    void closeSocket();
    void fail();

    State m_state = State::Idle;
    QString m_strJavaHome;
    QString m_strFolder;
    QString m_strSocket;
    QProcess* m_pServer = nullptr;
    bool m_bReady = false;
    // Started for the build at hand, rather than left from an earlier one.
    bool m_bFreshServer = false;
    int m_nServers = 0;
    QSet<QString> m_brokenHomes;
    QByteArray m_request;
    qsizetype m_nWritten = 0;
    QByteArray m_frames;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_pReadNotifier;
    std::unique_ptr<QSocketNotifier> m_pWriteNotifier;
    QTimer m_answer;
    int m_nIdleSeconds = kIdleSeconds;
    int m_nAnswerMsecs = kAnswerMsecs;
};
