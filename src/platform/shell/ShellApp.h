#pragma once
// An application that the desktop launches and talks to: a launch hands its open and print
// requests to the instance that runs already, the running instance serves them, also those of
// later launches, and the one document type is registered with the desktop.

#include "platform/windows/WinApp.h"

#include <memory>

class CShellOpen;

class CShellApp : public CWinApp {
public:
    CShellApp();
    ~CShellApp() override;

    // Serves open and print requests from the desktop, also those of later launches.
    void EnableShellOpen();
    // Carries out one request in the bracketed form; false when it held nothing to do.
    virtual bool OnDDECommand(const QString& request);
    // The name of the channel on which the running instance takes requests.
    QString ShellOpenChannelName() const;
    void RegisterShellFileTypes(bool bCompat);
    void ParseCommandLine(CCommandLineInfo& info);
    bool ProcessShellCommand(CCommandLineInfo& info);
    // The front program has tried the hand-over already (and nobody took it, or there was
    // nothing to hand over): the launch starts at once.
    void SetHandOverTried() { m_bHandOverTried = true; }

protected:
    // A launch by the desktop hands its files to the instance that runs already, if any; only
    // the socket is needed for that, no display connection, platform plugin or fonts, which
    // would cost more than the hand-over itself.
    bool HandOverBeforeStart(int argc, char** argv) override;
    // A program that made its own application object still hands over first.
    bool HandOverAtStart() override;
    // Otherwise this instance serves the launch's requests itself, once it is up.
    void OnMessageLoopStart() override;

private:
    std::unique_ptr<CShellOpen> m_pShellOpen;
    bool m_bHandOverTried = false;
};
