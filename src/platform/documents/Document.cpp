/*
 * Carries a document from reading through editing to saving and closing. The text passes through
 * Serialize both ways, in loadText and in OnSaveDocument, and a failure there ends in
 * ReportSaveLoadException and a false result. OnOpenDocument and OnSaveDocument stamp the file on
 * success, and CheckFileOnDisk and DoFileSave compare that stamp with the disk to notice changes
 * made by others. SetModifiedFlag tells the recovery store of edits, and saving or closing calls
 * the store's Forget. Closing can delete the document, so OnCloseDocument must be the last thing
 * done with it.
 */
#include "platform/documents/Document.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/documents/Archive.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/DocTemplate.h"
#include "platform/documents/RecoveryStore.h"
#include "platform/files/File.h"
#include "platform/files/FilePath.h"
#include "platform/files/SafeSaveFile.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WaitCursor.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that Save may write in place; anything else goes to Save As.
bool isWritableFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A missing file fails here too, so Save goes to the chooser when the document's file has been
    // removed. Since stat follows symbolic links, a link to a regular file passes.
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Read-only means what the file's mode says, for everyone, the system's administrator too.
    return (st.st_mode & 0222) != 0 && ::access(name.constData(), W_OK) == 0;
}

} // namespace

CDocument::CDocument()
{
    OnCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument()
{
    if (CWinApp* app = AfxGetApp())
        app->GetRecoveryStore().Detach(this);
    // The pointers are cleared directly: RemoveView would reach OnChangedViewList, which closes
    // and deletes the document when the last view goes, and it is already being destroyed.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetModifiedFlag(bool bModified)
{
    const bool bChanged = m_bModified != bModified;
    m_bModified = bModified;
    if (bChanged)
        UpdateFrameCounts();
    // Every call with true goes on to the store, even when the flag was set already, so later
    // edits are noted as well; the captions above are redone only when the flag flips.
    if (!bModified)
        return;
    if (CWinApp* app = AfxGetApp())
        app->GetRecoveryStore().Touch(this);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const QString& path, bool bAddToMRU)
{
    // Kept in the absolute form that rememberFileStamp also receives, because isStamped compares
    // the two paths as strings.
    m_strPathName = AfxFullPath(path);
    SetTitle(QFileInfo(m_strPathName).fileName());
    if (bAddToMRU) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

void CDocument::AddView(CView* pView)
{
    if (pView->m_pDocument == this)
        return;
    // A view belongs to one document at a time. Taking away the last view of the former document
    // closes that document if its m_bAutoDelete is set.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    if (pView->m_pDocument != this)
        return;
    std::erase(m_viewList, pView);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // OnCloseDocument may delete this object, so no member may be touched after it, either here or
    // in RemoveView, and a caller of RemoveView must not count on the document still being there.
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // A single view passes 0 for no number; two views pass 1 and 2, by their place in the list, so
    // the numbers close up when a view is removed.
    const bool numbered = m_viewList.size() > 1;
    int n = 0;
    for (CView* view : m_viewList) {
        ++n;
        if (CMDIChildWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(m_strTitle, numbered ? n : 0);
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    const QString fullPath = AfxFullPath(path);
    const QString backup = offerLeftBackup(fullPath);
    if (!loadText(backup.isEmpty() ? fullPath : backup))
        return false;
    // The kept text is not on the disk under the document's name yet.
    SetModifiedFlag(!backup.isEmpty());
    // The stamp is that of the document's own file, even when the text came from the backup. On a
    // first open m_strPathName is still empty, and isStamped turns true only once SetPathName has
    // stored the same path.
    rememberFileStamp(fullPath);
    return true;
}

bool CDocument::RecoverText(const QString& source)
{
    if (!loadText(source))
        return false;
    SetModifiedFlag();
    return true;
}

bool CDocument::loadText(const QString& source)
{
    CFile file;
    CFileException error;
    if (!file.Open(source, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(nullptr, &error, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // The old content is dropped only after the file has opened, so a file that cannot be opened
    // leaves the document as it was. A failure later on leaves it empty.
    DeleteContents();
    SetModifiedFlag(); // while the text comes in
    const qint64 length = file.GetLength(&error);
    CArchive ar(&file, CArchive::load);
    // A failed length query is handed to the archive, so that the IsFailed branch below reports it
    // like a read error. A file of length 0 skips Serialize and gives an empty document.
    if (length < 0)
        ar.Abort(error);
    else if (length != 0)
        Serialize(ar);
    file.Close(nullptr);
    if (ar.IsFailed()) {
        ReportSaveLoadException(&ar, nullptr, AFX_IDP_FAILED_TO_OPEN_DOC);
        DeleteContents();
        return false;
    }
    return true;
}

QString CDocument::offerLeftBackup(const QString& fullPath)
{
    const QString backup = CSafeSaveFile::FindLeftBackup(fullPath);
    if (backup.isEmpty())
        return QString();
    // Both names go in with one arg call, so a path that itself contains %2 is not taken for a
    // placeholder.
    const QString text = AfxLoadString(IDP_BACKUP_OFFER).arg(fullPath, backup);
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES ? backup : QString();
}

bool CDocument::OnSaveDocument(const QString& path)
{
    const QString fullPath = AfxFullPath(path);
    CWaitCursor wait;
    CSafeSaveFile file;
    CFileException error;
    // An empty path has no file error to show, so it is reported with the default message alone.
    if (fullPath.isEmpty() ||
        !file.Open(fullPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                   &error)) {
        ReportSaveLoadException(nullptr, fullPath.isEmpty() ? nullptr : &error,
                                AFX_IDP_INVALID_FILENAME);
        return false;
    }
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    // Closing is part of the save. Its error is put into the archive, so a failed write and a
    // failed close share the branch below, and the modified flag is cleared only after both have
    // succeeded.
    if (!ar.IsFailed() && !file.Close(&error))
        ar.Abort(error);
    if (ar.IsFailed()) {
        file.Abort();
        ReportSaveLoadException(&ar, nullptr, AFX_IDP_FAILED_TO_SAVE_DOC);
        if (const QString backup = file.GetBackupPath(); !backup.isEmpty())
            AfxMessageBox(AfxFormatString1(IDS_SAVE_BACKUP_KEPT, backup),
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    rememberFileStamp(fullPath);
    if (CWinApp* app = AfxGetApp())
        app->GetRecoveryStore().Forget(this);
    return true;
}

void CDocument::OnCloseDocument()
{
    if (CWinApp* app = AfxGetApp())
        app->GetRecoveryStore().Forget(this);
    // The windows go first; the document must not go with its last view meanwhile.
    const bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;
    // A copy, because RemoveView erases from m_viewList while the loop runs.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (CMDIChildWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
        else
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Tests the restored value: a document whose flag was off on entry is emptied but stays alive
    // for its owner.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::Serialize(CArchive& ar)
{
    Q_UNUSED(ar);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    if (name.isEmpty())
        name = AfxLoadString(AFX_IDS_UNTITLED);
    switch (AfxMessageBox(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    // A Save As chooser that is cancelled or a save that fails returns false, so the caller stops
    // as it does for Cancel.
    case IDYES:
        return DoFileSave();
    // No lets the caller go on but leaves the modified flag set, so asking again would prompt
    // again.
    default:
        return true;
    }
}

bool CDocument::CanCloseFrame(CMDIChildWnd* pFrame)
{
    // Windows are compared, not views: two views inside pFrame still make it the last window, and
    // the prompt appears.
    for (CView* view : m_viewList) {
        if (view->GetParentFrame() != pFrame)
            return true; // another window still shows the document
    }
    return SaveModified();
}

bool CDocument::DoFileSave()
{
    // Tested before the outside-change question, so nobody is asked about overwriting a file that
    // cannot be written in place.
    if (m_strPathName.isEmpty() || !isWritableFile(m_strPathName))
        return DoSave(QString());
    if (!mayOverwriteOutsideChange())
        return false;
    return DoSave(m_strPathName);
}

QString CDocument::GetProposedFileName() const
{
    static const QString kStops = QStringLiteral(" #%;/\\");
    QString name = m_strTitle;
    // Cuts the title at the first stop character: "Draft 2" becomes "Draft", and with an extension
    // field of ".txt" the proposal is "Draft.txt".
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (kStops.contains(name[i])) {
            name.truncate(i);
            break;
        }
    }
    if (m_pDocTemplate)
        name += m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
    return name;
}

bool CDocument::DoSave(const QString& path, bool bReplace)
{
    QString newName = path;
    if (newName.isEmpty()) {
        // newName goes in as the proposal and comes back as the chosen path. A document that has a
        // file proposes its present path.
        newName = m_strPathName.isEmpty() ? GetProposedFileName() : m_strPathName;
        CWinApp* app = AfxGetApp();
        if (!app || !app->GetDocManager()->DoPromptFileName(newName, AFX_IDS_SAVEFILE,
                                                            OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                                                                OFN_OVERWRITEPROMPT,
                                                            false, m_pDocTemplate))
            return false;
    }
    // The new path is taken only after the write has succeeded, so a failed Save As leaves the
    // document under its old name.
    if (!OnSaveDocument(newName))
        return false;
    AfxNoteFileFolder(newName);
    if (bReplace)
        SetPathName(newName);
    return true;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(QString());
}

void CDocument::ReportSaveLoadException(const CArchive* pArchive, const CFileException* pError,
                                        UINT nIDPDefault)
{
    QString message;
    // The archive takes precedence; pError is looked at only when there is no archive. A cause
    // without a text of its own falls through to nIDPDefault.
    if (pArchive) {
        switch (pArchive->GetFailure()) {
        case CArchive::Failure::AlreadyReported:
            return;
        case CArchive::Failure::File:
            message = pArchive->GetFileError().GetErrorMessage();
            break;
        case CArchive::Failure::EndOfFile:
            message = AfxLoadString(AFX_IDP_UNEXPECTED_FILE_FORMAT);
            break;
        default:
            break;
        }
    } else if (pError && pError->m_cause != CFileException::none) {
        message = pError->GetErrorMessage();
    }
    if (message.isEmpty())
        message = AfxLoadString(nIDPDefault);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void CDocument::rememberFileStamp(const QString& fullPath)
{
    m_strStampPath = fullPath;
    m_fileStamp = CFileStamp::Of(fullPath);
    // After our own read or write no outside change is pending, so both stamps start out equal.
    m_seenStamp = m_fileStamp;
}

bool CDocument::IsChangedOnDisk() const
{
    return isStamped() && CFileStamp::Of(m_strPathName) != m_fileStamp;
}

bool CDocument::isStamped() const
{
    // A file that did not exist when it was stamped gives nothing to compare with, so it never
    // counts as changed.
    return !m_strPathName.isEmpty() && m_strPathName == m_strStampPath && m_fileStamp.exists;
}

void CDocument::CheckFileOnDisk()
{
    if (!isStamped())
        return;
    // One look at the file serves both questions: changed since read, and since last asked.
    const CFileStamp now = CFileStamp::Of(m_strPathName);
    // Say the file goes from stamp A to B and the user declines to reload: B is kept in
    // m_seenStamp and the next look returns here, while a later stamp C asks again. m_fileStamp
    // stays at A, so IsChangedOnDisk still reports the change and Save asks before overwriting.
    if (now == m_fileStamp || now == m_seenStamp)
        return;
    // Taken before asking: the box itself activates windows, which look again.
    m_seenStamp = now;
    const QString name = QFileInfo(m_strPathName).fileName();
    if (!now.exists) {
        // The text is all that is left of the file, so closing asks to save it.
        SetModifiedFlag();
        AfxMessageBox(AfxFormatString1(IDP_FILE_GONE, name), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (IsModified() && AfxMessageBox(AfxFormatString1(IDP_FILE_CHANGED_RELOAD, name),
                                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    reloadFromDisk();
}

void CDocument::reloadFromDisk()
{
    // Collected before the text is replaced, and given back by position in the view list.
    std::vector<int> lines;
    for (const CView* view : m_viewList)
        lines.push_back(view->GetCaretLine());
    if (!OnOpenDocument(m_strPathName))
        return;
    for (size_t i = 0; i < m_viewList.size() && i < lines.size(); ++i)
        m_viewList[i]->SetCaretLine(lines[i]);
}

bool CDocument::mayOverwriteOutsideChange()
{
    if (!IsChangedOnDisk())
        return true;
    const QString name = QFileInfo(m_strPathName).fileName();
    return AfxMessageBox(AfxFormatString1(IDP_FILE_CHANGED_SAVE, name),
                         MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
