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
    // Not 0 for output that grows while its program runs: output with the same number as one
    // shown before is that output with more at its end (or only now cut).
    quint64 m_nStream = 0;
    // A launch whose script still runs: the workbench takes it over (and owns it from then on)
    // and shows its output when it has ended.
    CToolRun* m_pRun = nullptr;
};
