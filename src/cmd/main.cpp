#include "cmd/CmdApp.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    return CCmdApp().run(QCoreApplication::arguments().mid(1));
}
