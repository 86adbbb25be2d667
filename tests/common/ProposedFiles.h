#pragma once

#include "kit/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStringList>

namespace zor::test {

// Dialogs that cancel the save chooser and the system's own print dialog, noting the file each
// proposes: the chooser's start, the print dialog's "Print to File" box.
struct TProposedFiles : TScriptedDialogs {
    QStringList proposed;

    QString SaveFileName(QWidget*, const QString&, const QString& dir, const QString&) override
    {
        proposed << dir;
        return {};
    }
    bool PrintSetup(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_NE(file, nullptr) << "the dialog's file box";
        proposed << (file ? file->text() : QString());
        return false;
    }
};

// The file of that name where files of a label without one are proposed: the user's documents,
// else the home folder.
inline QString UntitledProposal(const QString& name)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).filePath(name);
}

} // namespace zor::test
