// Thumbnail records as the build fills them; moved out of the grid window so that the build
// never reaches into a window.
#include "engine/thumb_placement.h"

#include "engine/date_controls.h"
#include "platform/logical_path.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "widgets/colours.h"
#include "workspace/workspace.h"

namespace zv {

void createThumb(Workspace& p, int slot, int k) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    if (st.showPreview(slot)) {
        ThumbRecord& r = pics.thumb(k);
        r.created = true;
        r.frameColour = colour::grey;
        r.image = QImage();
        r.imageRect = QRect();
        r.deleted = false;
        r.visible = false;
        st.settings.imageSize = pics.grid().cellSize;
    } else {
        checkedIndex(k, 1, kMaxThumbnails, "thumbnail");
    }
    pics.createdCount = k;
}

Placement placeThumbnail(Workspace& p, int slot, int lineIndex, int candidate) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    if (st.curPrev > 0 && st.renameVisible)
        return Placement::Refused;
    const int n = pics.shownCount();
    if (n == 0)
        return Placement::Refused;
    pics.requestGrid(st.showPreview(slot));
    QString line;
    if (lineIndex >= 1 && lineIndex < n)
        line = pics.shownAt(lineIndex);
    else if (lineIndex == 0)
        line = pics.shownAt(n - 1);
    const bool replacing = p.mainWindow().prevStateRefreshing;
    if (replacing) {
        pics.positionCounter = lineIndex;
    } else {
        if (pics.positionCounter >= kMaxThumbnails) {
            // The grid holds 10000 pictures; the rest of the candidates are passed over.
            p.messages.reportError(
                QStringLiteral("loadPreview"),
                QStringLiteral("Zu viele Bilder (max=%1)").arg(pics.acceptedCount));
            // The lines not taken stay the user's: they are written back when the preview is
            // saved.
            if (pics.cursor >= 0 && pics.cursor < pics.source.size())
                pics.kept << pics.source.mid(pics.cursor);
            pics.cursor = pics.source.size();
            if (lineIndex == 0)
                pics.removeShown(n - 1); // the picture is not added
            return Placement::Refused;
        }
        ++pics.acceptedCount;
        ++pics.positionCounter;
    }
    const PreviewContext& ctx = p.pics(st.curPrev).settings();
    if (!(ctx.frgMode && line == st.registration.line()))
        decompose_regstring(p, line);
    if (ctx.frgMode)
        trackDateRange(p, st.registration.date(), pics.positionCounter < 2);
    createThumb(p, slot, pics.positionCounter);
    const QString path = st.registration.picturePath();
    if (!st.showPreview(slot))
        return Placement::Added;
    ThumbRecord& rec = pics.thumb(pics.positionCounter);
    if (p.fs.fileExists(path)) {
        pics.pictureDir = lpath::directory(path).toLower();
        // The picture and its cache entry are read by a worker, never here.
        auto result = std::optional(pics.loader().await(candidate, path, pics.grid().cellSize));
        if (result->outcome == ThumbLoader::Outcome::Missing) {
            // Gone between the check and the decode: shown with the placeholder, its line kept.
            p.messages.reportError(QStringLiteral("loadPreview"),
                                   QStringLiteral("File \"%1\" existiert nicht").arg(path));
        } else if (result->outcome != ThumbLoader::Outcome::Ok) {
            // A picture that cannot be read is not shown and not counted; its line stays the
            // user's. The report can stop the build; further plain reports stay silent.
            const QString reason = result->outcome == ThumbLoader::Outcome::ReadError
                                       ? QStringLiteral("E/A-Fehler %1").arg(result->errorCode)
                                       : result->thumbnail.error;
            st.confirmErrors = false;
            p.messages.reportError(QStringLiteral("loadPreview"),
                                   QStringLiteral("Kein Speicher fuer Laden von \"%1\"").arg(path) +
                                       QStringLiteral("\r\n   ") + reason,
                                   true);
            // A refresh keeps the picture where it stood, with the placeholder.
            if (!replacing) {
                --pics.acceptedCount;
                --pics.positionCounter;
                if (lineIndex == 0)
                    pics.removeShown(n - 1);
                pics.kept << line;
                return Placement::PassedOver;
            }
        } else {
            const imaging::CellPlacement& pl = result->thumbnail.placement;
            rec.image = std::move(result->thumbnail.image);
            rec.imageRect = QRect(pl.left, pl.top, pl.width, pl.height);
        }
    } else {
        p.messages.reportError(QStringLiteral("loadPreview"),
                               QStringLiteral("File \"%1\" existiert nicht").arg(path));
    }
    rec.visible = false;
    rec.picturePath = path;
    rec.regString = line;
    rec.deleted = false;
    rec.selected = false;
    rec.frameColour = colour::grey;
    if (!replacing)
        ++pics.loadedCount;
    return Placement::Added;
}

} // namespace zv
