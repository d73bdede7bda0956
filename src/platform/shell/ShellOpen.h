#pragma once
// The application's desktop side: the command line of a launch, the open and print requests it
// carries, and serving them, also those that later launches hand over through the shell-open
// channel.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class CCommandLineInfo;
class CShellOpenChannel;
class CShellApp;

class CShellOpen {
public:
    explicit CShellOpen(CShellApp& app);
    ~CShellOpen();

    // The name of the channel on which the running instance takes requests.
    QString ChannelName() const;
    // Starts taking the requests of later launches.
    void Enable();

    // The requests of a launch with these arguments (the program's name first).
    static QStringList LaunchRequests(const QStringList& arguments);
    // Hands a launch's requests to the instance that runs already; false when none took them.
    bool HandToRunningInstance(const QStringList& requests) const;
    // Serves a launch's own requests once the message loop runs, if shell open is enabled then.
    void ServeWhenUp(const QStringList& requests);
    // Carries out one request in the bracketed form; false when it held nothing to do.
    bool ServeRequest(const QString& request);

    static void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info);
    bool ProcessShellCommand(CCommandLineInfo& info);

private:
    struct Pending {
        QString request;
        bool bRaise; // handed over by a later launch: the main window comes to the front
    };

    // Serves the waiting requests in order, unless a modal dialog is up: they wait for it, and
    // the main window is not raised over it.
    void servePending();
    void raiseMainWindow();
    void printFromShell(const QString& path);

    CShellApp& m_app;
    std::unique_ptr<CShellOpenChannel> m_pChannel;
    QList<Pending> m_pending;
    bool m_bServing = false;
    // Looks again while a modal dialog keeps the requests waiting.
    QTimer m_retry;
};
