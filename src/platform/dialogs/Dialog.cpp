/*
 * Builds a modal dialog from a template, runs it and returns its result. DoModal creates the
 * window and its controls, calls OnInitDialog, runs the modal loop, then forgets the controls and
 * deletes the window, so GetDlgItem finds controls only during that call. The window passes accept
 * and reject to the virtual OnOK and OnCancel, which close it through EndDialog. Signals of the
 * controls arrive in onButton and onEditChanged, which look up handlers by control id.
 */
#include "platform/dialogs/Dialog.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/EditControls.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// The window of a shown dialog. Closing requests go to the dialog object, which decides.
class CDialogWindow : public QDialog {
public:
    CDialogWindow(CDialog* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    void accept() override { m_owner->OnOK(); }
    // QDialog calls this for Escape and for a close request. The base version is not called, so
    // the dialog stays open unless OnCancel ends it.
    void reject() override { m_owner->OnCancel(); }
    // Goes straight to done, because accept and reject would lead back to the dialog object.
    void finish(int result) { QDialog::done(result); }

private:
    CDialog* m_owner;
};

namespace {

// The dialog-unit base of a font: average character width and height.
QSize baseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over 52 letters, rounded to the nearest pixel: a width of 390 gives 390 / 26 =
    // 15, then (15 + 1) / 2 = 8 for an average of 7.5.
    return QSize((width / 26 + 1) / 2, fm.height());
}

// Horizontal units are a quarter of the base width, vertical ones an eighth of the base height.
// With a base of 7 by 16, an item 50 wide and 14 high becomes 87 by 28 pixels; multiplying before
// dividing keeps the loss below one pixel.
QRect toPixels(const QSize& base, int x, int y, int cx, int cy)
{
    return QRect(x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4,
                 cy * base.height() / 8);
}

// The parent owns the control that is returned. A kind without a case gives null, and
// buildControls skips that item.
QWidget* createControl(const DlgItemRes& item, QWidget* parent)
{
    const QString text = QString::fromLatin1(item.text ? item.text : "");
    switch (item.kind) {
    case DlgCtl::PushButton:
    case DlgCtl::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(item.kind == DlgCtl::DefPushButton);
        return button;
    }
    case DlgCtl::AutoCheckBox:
        return new QCheckBox(text, parent);
    case DlgCtl::Edit: {
        if (item.style & DS_MULTILINE) {
            auto* edit = new CMultiLineEdit(item.style & DS_WANTRETURN, parent);
            edit->setHorizontalScrollBarPolicy((item.style & DS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
            // Without its style bit the vertical bar never shows, whereas the horizontal one still
            // appears when needed.
            edit->setVerticalScrollBarPolicy((item.style & DS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
            edit->setReadOnly(item.style & DS_READONLY);
            return edit;
        }
        auto* edit = new CSingleLineEdit(parent);
        edit->setReadOnly(item.style & DS_READONLY);
        edit->setFrame(item.style & DS_BORDER);
        return edit;
    }
    case DlgCtl::LText:
    case DlgCtl::CText: {
        auto* label = new QLabel(parent);
        // Keeps Qt from reading markup in the text.
        label->setTextFormat(Qt::PlainText);
        QString shown = text;
        if (!(item.style & DS_NOPREFIX)) {
            // An access-key marker is not shown; a doubled one stands for itself.
            shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
            // Doubled markers are held as character 1 during this step, which would otherwise
            // remove them too: "A && &B" ends as "A & B".
            shown.remove(QLatin1Char('&'));
            shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        label->setText(shown);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop |
                            (item.kind == DlgCtl::CText ? Qt::AlignHCenter : Qt::AlignLeft));
        return label;
    }
    case DlgCtl::GroupBox:
        return new QGroupBox(text, parent);
    case DlgCtl::Bitmap: {
        auto* label = new QLabel(parent);
        label->setPixmap(AfxLoadBitmap(item.image));
        return label;
    }
    }
    return nullptr;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, QWidget* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    delete m_pWindow;
}

// Returns -1, without making a window, when the template is not found.
int CDialog::DoModal()
{
    const DialogRes* res = AfxFindDialog(m_nIDTemplate);
    if (!res)
        return -1;
    // The first one found becomes the parent: the window given, the active modal one, the active
    // one, the dialog owner's main window. A dialog opened from another dialog thus belongs to
    // that dialog.
    QWidget* owner = m_pParentWnd;
    if (!owner)
        owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner && AfxDialogOwner())
        owner = AfxDialogOwner()->MainWindow();
    auto* window = new CDialogWindow(this, owner);
    // Set before the controls are built, because buildControls and OnInitDialog work through this
    // member.
    m_pWindow = window;
    window->setWindowTitle(QString::fromLatin1(res->caption));
    window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls(*res);
    int result = IDCANCEL;
    // False from OnInitDialog means that it has placed the focus itself, so the first tab stop
    // does not take it.
    if (OnInitDialog() && !m_tabOrder.empty()) {
        m_tabOrder.front()->setFocus(Qt::TabFocusReason);
    }
    result = AfxUserInterface().RunModal(window);
    // Both containers point to children of the window, so they are emptied before it is deleted.
    // The registered handlers stay, ready for another DoModal on the same object.
    m_controls.clear();
    m_tabOrder.clear();
    m_pWindow = nullptr;
    delete window;
    return result;
}

void CDialog::buildControls(const DialogRes& res)
{
    // The window gets its font before the controls exist, and they inherit it. The units come from
    // the same font, so the layout scales with the text.
    QFont font(QString::fromLatin1(res.face), res.points);
    m_pWindow->setFont(font);
    const QSize base = baseUnits(font);
    m_pWindow->setFixedSize(toPixels(base, 0, 0, res.cx, res.cy).size());
    std::vector<QWidget*> groupBoxes;
    for (const DlgItemRes& item : res.items) {
        QWidget* control = createControl(item, m_pWindow);
        if (!control)
            continue;
        const QRect rect = toPixels(base, item.x, item.y, item.cx, item.cy);
        // Tested first because a bitmap is shown in a QLabel as well, and a low one would match
        // the next branch.
        if (item.kind == DlgCtl::Bitmap) {
            control->move(rect.topLeft()); // a static bitmap takes the size of its bitmap
        } else if (auto* label = qobject_cast<QLabel*>(control); label && item.cy < 16) {
            // A one-line label drawn in a stand-in font can come out a little wider than its
            // box; it grows instead of breaking onto a line nobody can see.
            label->setWordWrap(false);
            QRect grown = rect;
            // The label never shrinks: a box 60 pixels wide becomes 72 for a hint of 72 and stays
            // 60 for a hint of 50. A left-aligned label grows to the right only, a centred one
            // about its old middle.
            grown.setWidth(std::max(rect.width(), label->sizeHint().width()));
            if (item.kind == DlgCtl::CText)
                grown.moveCenter(QPoint(rect.center().x(), grown.center().y()));
            control->setGeometry(grown);
        } else {
            control->setGeometry(rect);
        }
        if (item.kind == DlgCtl::GroupBox)
            groupBoxes.push_back(control);
        if (item.style & DS_HIDDEN)
            control->hide();
        const bool focusable = item.kind != DlgCtl::LText && item.kind != DlgCtl::CText &&
                               item.kind != DlgCtl::GroupBox && item.kind != DlgCtl::Bitmap;
        if (focusable) {
            // Without the tab stop style the control can still take focus by a click.
            control->setFocusPolicy((item.style & DS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            // A control hidden by the template is left out of this list, even if it is shown
            // later, so it cannot receive the initial focus.
            if ((item.style & DS_TABSTOP) && !(item.style & DS_HIDDEN))
                m_tabOrder.push_back(control);
        } else {
            control->setFocusPolicy(Qt::NoFocus);
        }
        // Items with id 0 cannot be looked up. If an id occurs twice, GetDlgItem finds the later
        // control.
        if (item.id != 0) {
            m_controls[item.id] = control;
            control->setObjectName(QString::number(item.id));
        }
        // Copied for the lambdas, which run long after the loop. The window is the context object
        // of the connections, so they end with it.
        const UINT id = item.id;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (id != 0)
                QObject::connect(button, &QAbstractButton::clicked, m_pWindow,
                                 [this, id] { onButton(id); });
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(line, &QLineEdit::textChanged, m_pWindow,
                             [this, id] { onEditChanged(id); });
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
            QObject::connect(multi, &QPlainTextEdit::textChanged, m_pWindow,
                             [this, id] { onEditChanged(id); });
        }
    }
    // Puts the frames beneath their sibling controls, whatever the order in the template, so that
    // they neither cover them nor take their clicks.
    for (QWidget* box : groupBoxes)
        box->lower();
    // Links each control to the one before it; with fewer than two there is nothing to link.
    for (size_t i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

QWidget* CDialog::GetDlgItem(UINT nID) const
{
    // Null for an unknown id, and for every id while no window is shown.
    const auto it = m_controls.find(nID);
    return it == m_controls.end() ? nullptr : it->second;
}

QList<QWidget*> CDialog::TabOrder() const
{
    return QList<QWidget*>(m_tabOrder.begin(), m_tabOrder.end());
}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    // The old value is restored instead of false, so that an UpdateData call nested in another
    // leaves the outer one still marked as exchanging.
    const bool wasExchanging = m_bExchanging;
    m_bExchanging = true;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    m_bExchanging = wasExchanging;
    return !dx.m_bFailed;
}

void CDialog::EndDialog(int nResult)
{
    // Does nothing while no window exists.
    if (m_pWindow)
        static_cast<CDialogWindow*>(m_pWindow)->finish(nResult);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open and can be corrected.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Exchanges nothing by default, so UpdateData succeeds and OnOK closes the dialog.
void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnBnClicked(UINT nID, std::function<void()> handler)
{
    // Stored by id alone, so the control need not exist yet. A second handler for the same id
    // replaces the first.
    m_clicked[nID] = std::move(handler);
}

void CDialog::OnEnChange(UINT nID, std::function<void()> handler)
{
    m_changed[nID] = std::move(handler);
}

void CDialog::onButton(UINT nID)
{
    // A registered handler takes the place of the default action, for IDOK and IDCANCEL too: the
    // dialog then closes only if the handler sees to it. A click during an exchange is dropped and
    // does not fall through to the defaults.
    if (const auto it = m_clicked.find(nID); it != m_clicked.end()) {
        if (!m_bExchanging)
            it->second();
        return;
    }
    // Past these two ids only push buttons are forwarded, so a check box without a handler sends
    // nothing.
    if (nID == IDOK) {
        OnOK();
    } else if (nID == IDCANCEL) {
        OnCancel();
    } else if (CDialogOwner* owner = AfxDialogOwner();
               owner && qobject_cast<QPushButton*>(GetDlgItem(nID))) {
        // A button with no handler of the dialog's own sends its command to the owner.
        owner->SendCommand(nID);
    }
}

void CDialog::onEditChanged(UINT nID)
{
    // Filling an edit from a member also emits textChanged; without this test handlers would run
    // while only some of the fields are filled.
    if (m_bExchanging)
        return;
    if (const auto it = m_changed.find(nID); it != m_changed.end())
        it->second();
}
