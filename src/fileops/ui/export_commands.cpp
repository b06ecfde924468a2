#include "fileops/ui/export_commands.h"

#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "fileops/export_job.h"
#include "fileops/export_manifest.h"
#include "fileops/export_plan.h"
#include "panels/data_panel.h"
#include "platform/logical_path.h"
#include "platform/text_file.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSet>

namespace zv {

namespace {

const QChar kQuote = QLatin1Char('"');

QString quoted(const QString& s) {
    return kQuote + s + kQuote;
}

// A directory is made when missing; a failure is reported.
bool makeDirectory(Workspace& p, const QString& dir) {
    if (p.fs.dirExists(dir))
        return true;
    if (const int rc = p.fs.makeDir(dir)) {
        p.messages.reportError(
            QStringLiteral("CopyFile"),
            QStringLiteral("Directory %1 nicht erstellt (E/A-Fehler %2)").arg(dir).arg(rc));
        return false;
    }
    return true;
}

QString exportDirOf(const Workspace& p, const QString& name) {
    return lpath::join(p.state.runDir, name);
}

QString batchPathOf(const Workspace& p, const QString& name) {
    return lpath::join(p.state.runDir, name + QStringLiteral(".bat"));
}

// The number question until an answer is accepted; nothing when it is cancelled.
std::optional<exportplan::Numbering> askNumbering(Workspace& p, int n) {
    for (;;) {
        const auto answer =
            p.messages.input(exportplan::numberCaption(n), exportplan::numberPrompt(n),
                             exportplan::numberInitial(n));
        if (!answer)
            return std::nullopt;
        if (auto numbering = exportplan::parseNumbering(*answer, n))
            return numbering;
    }
}

// Writes the batch file of slot s's export; the copies it describes, or nothing when the
// numbering was cancelled or the file could not be written (reported).
std::optional<QList<exportplan::Copy>> writeBatch(Workspace& p, int s, const QString& name,
                                                  const QStringList& removals) {
    Preview& pics = p.pics(s);
    const int n = pics.shownCount();
    const auto numbering = askNumbering(p, n);
    if (!numbering)
        return std::nullopt;
    QStringList sources;
    for (int k = 1; k <= n; ++k) {
        sources << getPicpath(p, pics.shownAt(k - 1), false);
        p.mainWindow().showCount(k, n, -1);
    }
    const QString dir = exportDirOf(p, name);
    const auto copies = exportplan::copies(sources, dir, *numbering);
    // A picture that is not there stays in the job: its copy fails and is reported, so the
    // export never tells of copies it did not make. Only a line without a picture is left out.
    QList<exportplan::Copy> usable;
    for (const exportplan::Copy& c : copies)
        if (!lpath::fileName(c.source).isEmpty())
            usable << c;
    const QString batch = batchPathOf(p, name);
    if (const int rc =
            text::writeLines(p.fs, batch, exportplan::batchLines(dir, removals, copies))) {
        p.messages.reportError(
            QStringLiteral("CopyFile"),
            QStringLiteral("File %1 nicht geschrieben (E/A-Fehler %2)").arg(batch).arg(rc));
        return std::nullopt;
    }
    return usable;
}

// A host directory as the system names it after links; empty when it is not there.
QString canonicalDir(const Workspace& p, const QString& logicalDir) {
    const QString host = p.fs.toHost(logicalDir);
    return host.isEmpty() ? QString() : QFileInfo(host).canonicalFilePath();
}

// The export directory runDir\name as the system will name it, whether it exists or not.
QString canonicalExportDir(const Workspace& p, const QString& name) {
    const QString existing = canonicalDir(p, exportDirOf(p, name));
    if (!existing.isEmpty())
        return existing;
    const QString run = canonicalDir(p, p.state.runDir);
    return run.isEmpty() ? QString() : run + QLatin1Char('/') + name;
}

// The places of slot s's catalogue and pictures that an export must keep out of.
exportplan::Protected protectedPlaces(Workspace& p, int s) {
    const AppState& st = p.state;
    exportplan::Protected places;
    places.startDir = canonicalDir(p, st.runDir);
    places.adminDir = canonicalDir(p, lpath::withoutTrailingBackslash(st.settings.adminDir));
    QSet<QString> pictureDirs;
    for (const QString& line : p.pics(s).shownLines())
        pictureDirs.insert(lpath::directory(
            st.aliases.expandText(regstringValue(QStringLiteral("path="), line)).toLower()));
    for (const QString& dir : pictureDirs)
        if (const QString c = canonicalDir(p, dir); !c.isEmpty())
            places.pictureDirs << c;
    QStringList files = p.pics(s).document.files();
    files << st.settings.keyFile << p.pics(s).previewFilePath;
    for (const QString& file : files)
        if (const QString c = canonicalDir(p, lpath::directory(p.fs.absolute(file))); !c.isEmpty())
            places.catalogueDirs << c;
    return places;
}

// The export name until one can be used: a plain name whose directory keeps out of the
// catalogue and the pictures. Refusals say why, and the question comes again with the name
// as it was typed. Nothing when the box is cancelled.
std::optional<QString> askExportName(Workspace& p, int s) {
    const QString preview = p.pics(s).previewName;
    QString initial = QStringLiteral("export");
    for (;;) {
        const auto answer = p.messages.input(QStringLiteral("Export Preview ") + quoted(preview),
                                             QStringLiteral("Export Directory=") + p.state.runDir +
                                                 QStringLiteral("\\ + "),
                                             initial);
        if (!answer)
            return std::nullopt;
        QString name = *answer;
        if (name.isEmpty()) {
            const auto free = exportplan::freeExportName(
                [&](const QString& n) { return p.fs.exists(exportDirOf(p, n)); });
            if (!free)
                return std::nullopt;
            name = *free;
        }
        std::optional<QString> refusal = exportplan::nameRefusal(name);
        if (refusal) {
            refusal = QStringLiteral("Export-Name \"%1\" nicht verwendbar: %2").arg(name, *refusal);
        } else if (const auto place = exportplan::placeRefusal(canonicalExportDir(p, name),
                                                               protectedPlaces(p, s))) {
            refusal = QStringLiteral("Export-Verzeichnis %1 %2: nicht verwendbar")
                          .arg(exportDirOf(p, name), *place);
        }
        if (!refusal)
            return name;
        p.messages.ask(MsgType::Error, *refusal, {Button::Ok});
        initial = *answer;
    }
}

// The export dialog: the export name and its directory, then the batch file. The copies to
// make and the earlier export's files to remove, or nothing when the export ends here.
struct ExportWork {
    QList<exportplan::Copy> copies;
    QList<exportmanifest::Entry> removals;
};
std::optional<ExportWork> exportDialog(Workspace& p, int s, QString& name) {
    const auto chosen = askExportName(p, s);
    if (!chosen)
        return std::nullopt;
    name = *chosen;
    const QString dir = exportDirOf(p, name);
    const exportmanifest::Directory earlier = exportmanifest::inspect(p.fs.toHost(dir));
    // Files that no export of ours wrote stay where they are; the user decides whether the
    // copies may join them.
    if (earlier.exists && !earlier.hasRecord && !earlier.foreign.isEmpty() &&
        p.messages.ask(MsgType::Confirmation,
                       QStringLiteral("Verzeichnis %1 enthält %2 Datei(en), die nicht von einem "
                                      "Export stammen; sie bleiben erhalten.\r\n"
                                      "Trotzdem dorthin exportieren?")
                           .arg(dir)
                           .arg(earlier.foreign.size()),
                       {Button::Yes, Button::No}) != Button::Yes)
        return std::nullopt;
    if (!makeDirectory(p, dir))
        return std::nullopt;
    ExportWork work;
    work.removals = earlier.unchanged;
    QStringList removed;
    for (const exportmanifest::Entry& e : work.removals)
        removed << e.name;
    const auto copies = writeBatch(p, s, name, removed);
    if (!copies)
        return std::nullopt;
    work.copies = *copies;
    return work;
}

void exportFinished(Workspace& p, const QString& preview, const QString& dir) {
    const ExportJob::Outcome& out = p.exportJob().outcome();
    QString text = QStringLiteral("Export ausgeführt für ") + quoted(preview) +
                   QStringLiteral("\r\nVerzeichnis: ") + dir;
    // A copy that did not happen is never reported as done.
    if (out.copied < out.total || !out.errors.isEmpty()) {
        text += QStringLiteral("\r\n   %1 von %2 Bildern kopiert").arg(out.copied).arg(out.total);
        if (out.stopped)
            text += QStringLiteral(" (gestoppt)");
        for (const QString& e : out.errors.mid(0, 10))
            text += QStringLiteral("\r\n   ") + e;
    }
    p.messages.ask(MsgType::Information, text, {Button::Ok});
}

} // namespace

void PrevFun8(Workspace& p, int s) {
    AppState& st = p.state;
    PreviewContext& ctx = p.pics(s).settings();
    const QString dir = chooseTargetDirectory(p, ctx.picDir.isEmpty() ? st.runDir : ctx.picDir);
    if (!dir.isEmpty())
        p.mainWindow().setTitles(s);
    if (!dir.isEmpty() && p.fs.dirExists(dir)) {
        ctx.picDir = dir;
        newDirectoryCopy(p, s, false);
        return;
    }
    exportPreview(p, s);
}

void PrevFun13(Workspace& p, int s) {
    newDirectoryCopy(p, s, true);
}

void newDirectoryCopy(Workspace& p, int s, bool dateQuestion) {
    AppState& st = p.state;
    Preview& pics = p.pics(s);
    PreviewContext& ctx = p.pics(s).settings();
    const auto answer =
        p.messages.input(QStringLiteral("Neue Directory für Preview ") + quoted(pics.previewName),
                         ctx.picDir, ctx.picDir);
    if (!answer || answer->isEmpty())
        return;
    const QString dir = lpath::withoutTrailingBackslash(*answer);
    if (!makeDirectory(p, dir))
        return;
    SortPreviewByDate(p, s, false);
    const bool withDate =
        dateQuestion &&
        p.messages.ask(MsgType::Confirmation, QStringLiteral("Datum in Pfad übernehmen?"),
                       {Button::Yes, Button::No}) == Button::Yes;
    const int n = pics.shownCount();
    for (int i = 0; i < n; ++i) {
        decompose_regstring(p, pics.shownAt(i));
        const QString source = st.registration.picturePath();
        if (source.isEmpty())
            continue; // a picture that is not there has nothing to copy; its line stays
        const QString name = lpath::fileName(source);
        const QString target =
            withDate
                ? lpath::join(
                      dir, QStringLiteral("exp%1-").arg(DateVal(p, st.registration.date())) + name)
                : lpath::join(dir, name);
        const auto copied = copyPictureFile(p, source, target);
        if (!copied)
            break; // cancelled or failed (reported): the lines changed so far stay changed
        if (st.stopFlag) {
            st.stopFlag = false;
            break;
        }
        p.dataPanel().pathBox(s)->setEditText(*copied);
        const QString line = compose_regstring(p);
        if (!line.isEmpty())
            pics.replaceShown(i, line);
        p.mainWindow().showCount(i + 1, n, -1);
        ++pics.changes;
    }
    ctx.picDir = dir;
    if (st.showPreview(s) && pics.gridShown())
        refreshPreview(p, s);
}

bool exportPreview(Workspace& p, int s) {
    AppState& st = p.state;
    if (p.exportJob().running()) {
        p.messages.reportError(QStringLiteral("Export"), QStringLiteral("Ein Export läuft noch"));
        return false;
    }
    QString name;
    const auto work = exportDialog(p, s, name);
    if (!work)
        return false;
    const QString batch = batchPathOf(p, name);
    if (p.messages.ask(MsgType::Confirmation, QStringLiteral("Export starten mit ") + batch,
                       {Button::Yes, Button::No}) != Button::Yes)
        return false;
    const QString dir = exportDirOf(p, name);
    const QString preview = p.pics(s).previewName;
    ExportJob& job = p.exportJob();
    QObject::disconnect(&job, nullptr, nullptr, nullptr);
    QObject::connect(&job, &ExportJob::progress, p.mainWindow().widget(),
                     [&p, &job](int done, int total) {
                         p.mainWindow().showCount(done, total, -1);
                         if (p.state.stopFlag) {
                             p.state.stopFlag = false;
                             job.stop();
                         }
                     });
    QObject::connect(&job, &ExportJob::finished, p.mainWindow().widget(),
                     [&p, preview, dir] { exportFinished(p, preview, dir); });
    st.stopFlag = false;
    return job.start(p.fs, dir, work->removals, work->copies);
}

} // namespace zv
