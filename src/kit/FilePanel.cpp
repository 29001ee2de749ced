#include "kit/FilePanel.h"

#include "kit/Dynamic.h"
#include "kit/Symbol.h"

#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace pelorin {

namespace {

// Where the desktop brings no file chooser, Qt builds one from widgets.
void dress(QFileDialog& dialog)
{
    constexpr std::pair<const char*, const char*> symbols[] = {
        {"backButton", "chevron.left"},        {"forwardButton", "chevron.right"},
        {"toParentButton", "arrow.up"},        {"newFolderButton", "folder.badge.plus"},
        {"listModeButton", "square.grid.3x3"}, {"detailModeButton", "list.bullet.rectangle"},
    };
    for (const auto& [name, symbol] : symbols) {
        if (auto* button = dialog.findChild<QToolButton*>(name))
            button->setIcon(symbolIcon(symbol));
    }
    if (auto* splitter = dialog.findChild<QSplitter*>()) {
        splitter->setSizes({150, 580});
        dialog.layout()->setContentsMargins(16, 16, 16, 16);
        dialog.layout()->setSpacing(10);
    }
}

// However the dialog closes, the control that opened it gets the focus back, or the owner's first control when a click
// opened it. A completer's pop-up that closes with the dialog would otherwise hand the focus to a widget that is gone,
// and leave the window with none.
void returnFocusWhenClosed(QFileDialog& dialog, QWidget* owner)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* firstControl = firstFocusStop(owner);
    const bool isControl = focus && focus->window() == owner->window() && (focus->focusPolicy() & Qt::TabFocus);
    QPointer<QWidget> opener = isControl ? focus : firstControl ? firstControl : owner;
    QObject::connect(&dialog, &QDialog::finished, owner, [owner, opener] {
        QTimer::singleShot(0, owner, [opener] {
            if (!opener)
                return;
            opener->window()->activateWindow();
            opener->setFocus(Qt::OtherFocusReason);
        });
    });
}

QFileDialog* makeDialog(const FilePanel& panel, QWidget* owner, FilePanel::Handler handler)
{
    auto* dialog = new QFileDialog(owner, panel.message, QDir::homePath(),
                                   QString("%1 files (*.%2)").arg(panel.extension.toUpper(), panel.extension));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(760, 480);
    dress(*dialog);
    returnFocusWhenClosed(*dialog, owner);
    QObject::connect(dialog, &QFileDialog::fileSelected, owner, std::move(handler));
    return dialog;
}

} // namespace

void FilePanel::open(QWidget* owner, Handler handler) const
{
    QFileDialog* dialog = makeDialog(*this, owner, std::move(handler));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->open();
}

void FilePanel::save(QWidget* owner, const QString& suggestedName, Handler handler) const
{
    QFileDialog* dialog = makeDialog(*this, owner, std::move(handler));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(extension);
    // A slash would make the name a path into some other folder.
    dialog->selectFile(QString(suggestedName).replace('/', '-'));
    dialog->open();
}

} // namespace pelorin
