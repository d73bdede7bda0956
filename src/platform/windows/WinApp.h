#pragma once
// The application object: profile, document templates, recent files and the message loop.

#include "platform/commands/CmdTarget.h"
#include "platform/dialogs/FindState.h"
#include "platform/documents/RecentFileList.h"
#include "platform/files/FileException.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CClipboardWatch;
class CDocManager;
class CDocTemplate;
class CDocument;
class CDialogOwner;
class CMDIFrameWnd;
class CRecoveryStore;
class QPrinter;
class QSettings;

// What the command line asked for; the shell command can be overwritten before processing.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    bool m_bShowSplash = true;
};

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual bool InitInstance();
    virtual int ExitInstance();
    // Start-up, the message loop and the exit processing; returns the exit code.
    int Run(int argc, char** argv);

    // Profile
    void SetRegistryKey(const QString& key);
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = QString()) const;
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    void WriteProfileString(const QString& section, const QString& entry, const QString& value);
    void WriteProfileInt(const QString& section, const QString& entry, int value);
    void RemoveProfileSection(const QString& section);
    // The writes and removals made until the matching EndProfileChanges reach the profile
    // together, in one replace of the file: a list of entries is whole or as it was. Reads in
    // between see the profile as it was before them. Calls may nest.
    void BeginProfileChanges();
    void EndProfileChanges();
    // Where the profile lives on this platform.
    QString ProfileFilePath() const;

    // Documents
    void AddDocTemplate(CDocTemplate* pTemplate);
    virtual CDocument* OpenDocumentFile(const QString& path);
    virtual void AddToRecentFileList(const QString& path);
    bool SaveAllModified();
    void CloseAllDocuments(bool bEndSession);
    // The desktop session is ending: the save prompts, in order; false refuses the end.
    virtual bool OnQueryEndSession();
    CDocManager* GetDocManager() const { return m_pDocManager.get(); }
    // Where the unsaved text of the documents is kept against a kill, a crash or a logout.
    CRecoveryStore& GetRecoveryStore() const { return *m_pRecovery; }
    // Offers the unsaved documents that an instance which no longer runs left: opened again as
    // modified documents of their files, or discarded.
    void OfferRecovery();
    // SIGTERM or SIGHUP: the unsaved text is kept for the next start and the program ends.
    void EndBySignal();

    // The framework's standard command handlers.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    QPrinter* GetPrinter();
    // Whether the clipboard holds text, as of its last change.
    bool ClipboardHasText();

    QString m_pszAppName;
    QString m_pszExeName;
    QString m_pszRegistryKey;
    CMDIFrameWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 0;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    int m_nNumPreviewPages = 0;
    // What Find and Replace remember between searches, for all views.
    CFindState m_findState;
    // The folder of the file last opened (by any way), chosen or saved, where the tool dialogs'
    // Browse opens; the current directory moves only with the choosers.
    QString m_strFileFolder;

protected:
    // The turns of a launch where the desktop side of an application comes in. Before this
    // process has an application object or a display: true ends the launch, its work handed on.
    virtual bool HandOverBeforeStart(int argc, char** argv);
    // Once the arguments are known, when the program made its own application object: the same.
    virtual bool HandOverAtStart();
    // InitInstance has succeeded; the message loop is about to run.
    virtual void OnMessageLoopStart();

    QStringList m_arguments;

private:
    void connectSessionEnd();
    bool reopenRecovered(const QString& textPath, const QString& pathName);
    void changeProfile(std::function<void(QSettings&)> change);
    void applyProfileChange(const std::function<void(QSettings&)>& change);

    bool m_bEndedBySignal = false;
    bool m_bProfileFailed = false;
    bool m_bProfileFailureShown = false;
    int m_nProfileBatch = 0;
    std::vector<std::function<void(QSettings&)>> m_pendingProfileChanges;
    CFileException m_profileError;
    std::unique_ptr<CRecoveryStore> m_pRecovery;
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<CDialogOwner> m_pDialogOwner;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CClipboardWatch> m_pClipboardWatch;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();
