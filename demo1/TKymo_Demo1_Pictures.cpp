// TForm1: the chart's picture saved or copied, the visible data exported, files dropped in.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "log/LogWriter.h"
#include "platform/Exception.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/app/Application.h"
#include "platform/system/SaveFileWhole.h"
#include "shared/FormEvents.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// A save dialog over Filters proposing Proposed (none: the current folder); a name typed
// without an extension gets the chosen filter's.
QString AskSaveName(QWidget *Parent, const QString &Caption, const QStringList &Filters,
                    const QStringList &Suffixes, const QString &Proposed)
{
    QFileDialog dialog(Parent, Caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(Proposed.isEmpty() ? QDir::currentPath()
                                           : QFileInfo(Proposed).absolutePath());
    if (!Proposed.isEmpty())
        dialog.selectFile(QFileInfo(Proposed).fileName());
    dialog.setNameFilters(Filters);
    dialog.setDefaultSuffix(Suffixes.constFirst());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        dialog.setDefaultSuffix(Suffixes.value(Filters.indexOf(filter), Suffixes.constFirst()));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// "<folder>/<log's name without its extension><Ending>", or nothing before a log was opened.
QString BesideTheLog(const QString &Log, const QString &Ending)
{
    if (Log.isEmpty())
        return {};
    const QFileInfo log(Log);
    return log.dir().filePath(log.completeBaseName() + Ending);
}

} // namespace

// Needs CreateMenu to have run: the new entries go in before Exit, and the Edit menu goes in
// before Visa1, so both must exist by now.
void TForm1::CreatePictureCommands()
{
    // Ctrl+S and Ctrl+Shift+C are no text field's keys: copying text in an edit stays Ctrl+C.
    SavePicture1 = new TMenuItem(QStringLiteral("Save picture ..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), this);
    ExportData1 = new TMenuItem(QStringLiteral("Export visible data ..."), QKeySequence(), this);
    Arkiv1->insertAction(Exit, SavePicture1);
    Arkiv1->insertAction(Exit, ExportData1);
    Arkiv1->insertSeparator(Exit);
    CopyPicture1 = new TMenuItem(QStringLiteral("Copy picture"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    EditMenu1 = new QMenu(QStringLiteral("&Edit"), MainMenu1);
    EditMenu1->addAction(CopyPicture1);
    MainMenu1->insertMenu(Visa1->menuAction(), EditMenu1);
    // Added to the window as well, so that the shortcuts work while the menus are closed.
    // ExportData1 has no shortcut and is left out.
    addActions({SavePicture1, CopyPicture1});
    SavePicture1->OnClick = Handler(this, &TForm1::SavePictureClick);
    CopyPicture1->OnClick = Handler(this, &TForm1::CopyPictureClick);
    ExportData1->OnClick = Handler(this, &TForm1::ExportVisibleDataClick);
    setAcceptDrops(true);
}

void TForm1::SavePictureClick(QObject *)
{
    const QString name = AskSaveName(
        this, QStringLiteral("Save picture"),
        {QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")},
        {QStringLiteral("png"), QStringLiteral("svg")}, ProposedPictureName());
    if (!name.isEmpty())
        Kymo1->SavePicture(name);
}

void TForm1::CopyPictureClick(QObject *)
{
    QGuiApplication::clipboard()->setImage(Kymo1->Bitmap());
}

void TForm1::ExportVisibleDataClick(QObject *)
{
    const QString name
        = AskSaveName(this, QStringLiteral("Export visible data"),
                      {QStringLiteral("Text Files (*.txt)"), QStringLiteral("Log Files (*.log)")},
                      {QStringLiteral("txt"), QStringLiteral("log")}, ProposedExportName());
    if (!name.isEmpty())
        ExportVisibleData(name);
}

QString TForm1::ProposedPictureName() const
{
    return BesideTheLog(FLastLog, QStringLiteral(".png"));
}

QString TForm1::ProposedExportName() const
{
    return BesideTheLog(FLastLog, QStringLiteral("-visible.txt"));
}

void TForm1::ExportVisibleData(const QString &FileName)
{
    std::vector<int> channels;
    for (int c = 0; c <= Kymo1->NoOfChan(); ++c)
        if (Kymo1->GetChanEnabled(c))
            channels.push_back(c);
    SaveFileWhole(
        FileName,
        [&](QSaveFile &file) {
            // Decimal commas whatever the regional setting: the import reads them under every
            // one, so an export opens wherever it is taken.
            TLogWriter(u',').Write(file, *Kymo1, channels, Kymo1->StartTime(), Kymo1->EndTime());
            return QString();
        },
        [&](const QString &reason) {
            return QStringLiteral("Cannot export to \"%1\": %2").arg(FileName, reason);
        });
}

// The path of a drop of exactly one local file; no file, several files or a remote address give an
// empty string. Both drag handlers use it, so they agree on what can be dropped.
QString TForm1::DroppedFile(const QMimeData *Data)
{
    if (!Data || !Data->hasUrls() || Data->urls().size() != 1)
        return {};
    const QUrl url = Data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no drop to a widget that has not accepted the drag, so a refusal here also keeps
    // dropEvent from being called.
    if (!FImporting && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString file = DroppedFile(event->mimeData());
    if (FImporting || file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop ends first: the import runs its own event turns, which the drag source must not
    // wait through.
    const QString path = QFileInfo(file).absoluteFilePath();
    QTimer::singleShot(0, this, [this, path] { Guarded([&] { OpenDroppedFile(path); }); });
}
