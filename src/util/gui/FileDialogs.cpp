/*
 * Shows a file or folder dialog built from a FileDialogRequest and returns the chosen path, or
 * hands the request to a test responder when one is set. The responder lives in a function-local
 * static, and setFileDialogResponder swaps it.
 */
#include "util/gui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace cashbook {

namespace {
FileDialogResponder &responder()
{
    static FileDialogResponder r;
    return r;
}
} // namespace

QString chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    if (responder())
        return responder()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    // Folder requests use accept-open mode with Directory file mode and list only folders; Open
    // requires an existing file, while Save accepts any name.
    dialog.setAcceptMode(request.mode != FileDialogRequest::Mode::Save ? QFileDialog::AcceptOpen
                                                                       : QFileDialog::AcceptSave);
    dialog.setFileMode(request.mode == FileDialogRequest::Mode::Folder ? QFileDialog::Directory
                       : request.mode == FileDialogRequest::Mode::Open ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
    if (request.mode == FileDialogRequest::Mode::Folder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
    // Cancelling, or accepting with nothing selected, yields an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

FileDialogResponder setFileDialogResponder(FileDialogResponder r)
{
    FileDialogResponder previous = std::move(responder());
    responder() = std::move(r);
    return previous;
}

} // namespace cashbook
