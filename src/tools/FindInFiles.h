#pragma once
// Edit, Find in Files: asks with CFindInFilesDlg, then searches on a thread of its own while the
// workbench goes on, and puts the hits into the Build output pane as "file:line:column: text"
// lines that F4 and a double-click go to. A new search, Stop Find in Files and the end of the
// workbench stop a running one.

#include "platform/commands/CmdTarget.h"
#include "tools/FileSearch.h"

#include <QObject>
#include <atomic>
#include <memory>

class CBuildOutputPane;
class CMDIFrameWnd;
class QThread;

class CFindInFiles : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    explicit CFindInFiles(CMDIFrameWnd& frame);
    ~CFindInFiles() override;

    void OnFindInFiles();
    // Starts the search at once, without asking; a running one is stopped first.
    void Start(const CFileSearch::Options& options);
    void Stop();
    bool IsRunning() const { return m_pThread != nullptr; }

    // The line a hit shows as in the pane.
    static QString HitLine(const CFileSearch::Hit& hit, const QString& folder);

signals:
    void finished();

private:
    CBuildOutputPane* pane() const;
    QString defaultFolder() const;
    QString selectedText() const;
    QHash<QString, QByteArray> openTexts() const;
    void onHits(int nSearch, const QList<CFileSearch::Hit>& hits);
    void onFinished(int nSearch, const CFileSearch::Summary& summary);
    void endThread();

    CMDIFrameWnd& m_frame;
    // What the dialog showed last: the next one starts with it.
    CFileSearch::Options m_last;
    // The folder of the running search, which the hits' names are relative to.
    QString m_strFolder;
    std::unique_ptr<QThread> m_pThread;
    std::shared_ptr<std::atomic<bool>> m_pStop;
    // Batches of a search stopped in favour of a newer one are dropped.
    int m_nSearch = 0;
};
