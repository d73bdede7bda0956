// The baseline of the hand-over: the least a launch must do to give a running workbench its
// files. It builds the same requests as the workbench's own launch and writes them to the same
// socket, with no application object, no display connection and no widgets.

#include "platform/shell/ShellOpenChannel.h"
#include "platform/shell/ShellRequest.h"

#include <QDir>
#include <QStringList>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QStringList requests = AfxShellRequestsFromArguments(args, QDir::currentPath());
    const QString name = CShellOpenChannel::ChannelName(QStringLiteral("orvalis"));
    return CShellOpenChannel::SendToRunningInstance(name, requests) ? 0 : 1;
}
