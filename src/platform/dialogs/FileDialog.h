#pragma once
// The open and save file choosers. Confirming a file makes its folder the current directory.

#include "platform/dialogs/UserInterface.h"

#include <QString>

constexpr UINT OFN_OVERWRITEPROMPT = 0x00000002;
constexpr UINT OFN_HIDEREADONLY = 0x00000004;
constexpr UINT OFN_PATHMUSTEXIST = 0x00000800;
constexpr UINT OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    CFileDialog(bool bOpenFileDialog, const QString& defExt = QString(),
                const QString& fileName = QString(),
                UINT flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const QString& filter = QString(), QWidget* pParentWnd = nullptr);

    void SetTitle(const QString& title) { m_request.title = title; }
    void SetInitialFolder(const QString& folder) { m_request.initialFolder = folder; }
    const FileChooserRequest& request() const { return m_request; }

    // IDOK or IDCANCEL.
    int DoModal();

    QString GetPathName() const { return m_strPath; }
    QString GetFileName() const;  // with extension, without folder
    QString GetFileTitle() const; // without folder, cut before the last "."
    QString GetFileExt() const;

private:
    FileChooserRequest m_request;
    QWidget* m_pParentWnd;
    QString m_strPath;
};
