#include "kit/FilePanel.h"

#include <QFileDialog>

namespace pelorin {

namespace {

QFileDialog* makeDialog(const FilePanel& panel, QWidget* owner, FilePanel::Handler handler)
{
    auto* dialog = new QFileDialog(owner, panel.message, QDir::homePath(),
                                   QString("%1 files (*.%2)").arg(panel.extension.toUpper(), panel.extension));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(760, 480);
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
