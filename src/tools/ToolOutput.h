#pragma once
// What one run of a tool printed, as the launcher read it back from the run's log.

#include <QByteArray>
#include <QString>

class CToolRun;

struct CToolOutput {
    bool m_bRan = false;
    // The folder the tool ran in: relative names in its output start there.
    QString m_strFolder;
    QByteArray m_bytes;
    // The log held more than was read.
    bool m_bCut = false;
    // A launch whose script still runs: the workbench takes it over (and owns it from then on)
    // and shows its output when it has ended.
    CToolRun* m_pRun = nullptr;
};
