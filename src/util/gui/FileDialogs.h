#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace cashbook {

struct FileDialogRequest
{
    enum class Mode { Open, Save, Folder }; // Folder: an existing folder
    Mode mode = Mode::Open;
    QString title;
    QString folder;        // where the dialog starts
    QString proposedName;  // save: the name offered
    QString filter;        // Qt form: "出納帳(*.gsp);;すべてのﾌｧｲﾙ(*.*)"
    QString defaultSuffix; // without the dot
    // save: false when the caller asks its own question about an existing file
    bool confirmOverwrite = true;
};

// The program's file dialogs; an empty result means the user cancelled.
QString chooseFile(QWidget *parent, const FileDialogRequest &request);

// Tests answer file dialogs without a modal loop.
using FileDialogResponder = std::function<QString(const FileDialogRequest &)>;
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

} // namespace cashbook
