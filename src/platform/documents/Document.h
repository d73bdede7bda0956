#pragma once
// A document: its title, path and modified flag, its views in the order they were made, and the
// standard file commands (Close, Save, Save As) with their prompts and messages. What a document
// holds is read and written by Serialize; the base itself keeps no data.

#include "platform/commands/CmdTarget.h"
#include "platform/files/FileStamp.h"

#include <QString>
#include <vector>

class CArchive;
class CDocTemplate;
class CFileException;
class CMDIChildWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Takes the absolute form of the path, titles the document after the file's name and, when
    // asked, puts the path first in the recent-file list.
    virtual void SetPathName(const QString& path, bool bAddToMRU = true);

    bool IsModified() const { return m_bModified; }
    // A change of the flag shows in the captions of the document's windows; a change of the
    // text is also kept against a kill or a crash, a few seconds later.
    void SetModifiedFlag(bool bModified = true);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Views, in the order in which they were added; the first holds the text that is saved.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
    // Captions of the document's windows: the title, with ":n" when there is more than one.
    void UpdateFrameCounts();

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    // Takes the text kept in source as the document's unsaved text.
    bool RecoverText(const QString& source);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every window of the document and destroys it, asking nothing.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // The save-changes prompt; false when the user cancelled or saving failed.
    virtual bool SaveModified();
    // Whether the window may close: when it is the document's last one, the prompt decides.
    virtual bool CanCloseFrame(CMDIChildWnd* pFrame);
    // Save, or Save As when there is no file to save to or it may not be written.
    bool DoFileSave();
    // Writes to path; an empty path asks for one with the Save As chooser. With bReplace the
    // document takes the new path.
    bool DoSave(const QString& path, bool bReplace = true);
    // The name Save As proposes for a document without a file.
    QString GetProposedFileName() const;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    // Looks whether another program changed or removed the file since the document read or
    // wrote it, as when its window is activated: an unmodified document reads it again, a
    // modified one asks first; a file gone is said once and leaves the text modified. Each
    // outside change is dealt with once.
    void CheckFileOnDisk();
    // Whether the file is no longer the one the document read or wrote last.
    bool IsChangedOnDisk() const;

    // Reports an open or save failure with the message for its cause.
    virtual void ReportSaveLoadException(const CArchive* pArchive, const CFileException* pError,
                                         UINT nIDPDefault);

    bool m_bAutoDelete = true; // the document goes when its last view goes

private:
    friend class CDocTemplate;
    void OnChangedViewList();
    bool loadText(const QString& source);
    // The backup of a killed save whose text the user chose to open in the file's place.
    QString offerLeftBackup(const QString& fullPath);
    void rememberFileStamp(const QString& fullPath);
    // Whether the file was read or written by us under its present name, and so can be compared.
    bool isStamped() const;
    // Reads the file again, each view keeping its caret's line.
    void reloadFromDisk();
    // A save over a change made by another program goes on only when the user says so.
    bool mayOverwriteOutsideChange();

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    // The file as the document last read or wrote it, and the path it was then.
    CFileStamp m_fileStamp;
    QString m_strStampPath;
    // The outside change last dealt with, so that it is not asked about again.
    CFileStamp m_seenStamp;
};
