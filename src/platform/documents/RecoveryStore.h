#pragma once
// Keeps the unsaved text of every modified document in a private recovery file, so that a kill,
// a crash or the end of the session loses nothing. Each running instance has a folder of its own
// under $XDG_STATE_HOME/orvalis/recovery, locked for as long as the instance lives; a folder
// whose lock can be taken was left by an instance that no longer runs, and what it holds is
// offered at the next start. The text of a document is written a few seconds after the last
// change, and at once when the program is told to end.

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <set>
#include <vector>

class CDocument;

class CRecoveryStore : public QObject {
public:
    // A document that an instance which no longer runs had unsaved.
    struct LeftDocument {
        QString textPath; // the recovery file, the document's bytes
        QString pathName; // the document's file, empty for one never saved
    };

    CRecoveryStore();
    ~CRecoveryStore() override;

    // The document changed: its text is written once the changes pause.
    void Touch(CDocument* pDoc);
    // Writes the text of every document that has changed since it was last written.
    void WriteAll();
    // The document was saved or closed: its recovery file goes, unless the program is ending by
    // a signal or with the session, when it stays for the next start.
    void Forget(CDocument* pDoc);
    // The document is gone; its recovery file stays as it is.
    void Detach(CDocument* pDoc);
    // From now on closing a document keeps its recovery file.
    void KeepOnEnd() { m_bKeep = true; }

    // Takes what instances that no longer run left behind (a later start sees it no more until
    // this one ends); DiscardLeftOver removes it, or with bRemove false only gives it back.
    std::vector<LeftDocument> TakeLeftOver();
    void DiscardLeftOver(bool bRemove);

    // The folder that holds the instances' folders.
    static QString RecoveryFolder();

private:
    bool ensureOwnFolder();
    void writeDocument(CDocument* pDoc);
    QString fileOf(int id, const char* suffix) const;

    QString m_strFolder;
    int m_lockFd = -1;
    bool m_bKeep = false;
    int m_nNextId = 1;
    std::map<CDocument*, int> m_ids;
    std::set<CDocument*> m_pending;
    QTimer m_timer;
    struct Taken {
        int fd;
        QString folder;
    };
    std::vector<Taken> m_taken;
};
