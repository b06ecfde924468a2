#pragma once

#include "imaging/picture_loader.h"
#include "preview/preview.h"

#include <optional>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

namespace zv {

class Workspace;

// The picture window of one slot: one picture at a reduction or stretched to the screen,
// driven mostly by one-key commands.
class TFormJPG : public QWidget, public PictureView {
    Q_OBJECT
public:
    TFormJPG(Workspace& program, QWidget* owner);

    int tag() const { return tag_; }
    // Loads the picture at the slot's scale (or stretched) and sizes the window to it. The
    // decoding runs on a worker; the caption shows its progress.
    void loadPicture(const QString& path);
    // The registration overlay (keys and date) or the help overlay.
    void showRegistrationOverlay();
    void showHelpOverlay();
    QPlainTextEdit* helpmemo() { return helpmemo_; }
    QLabel* image() { return image_; }
    // The picture asked for last is still being decoded.
    bool pictureLoading() const override { return loader_.busy() || adoptPrefetch_; }
    // A slideshow step came while the picture was still loading: take it once it is shown.
    void stepWhenShown() override { stepWhenShown_ = true; }
    // The preview asks for a picture (front 1: raised and activated).
    void showRequested(const QString& path, int front);
    // Decodes the picture at `path` ahead, at the scale loadPicture would use now, so that
    // stepping to it shows it at once.
    void prefetch(const QString& path);
    // A picture decoded ahead is waiting to be shown.
    bool hasPrefetched() const { return prefetched_.has_value(); }

    // The title of the picture; the caption adds the decoded size and scale once they are known.
    void setPictureTitle(const QString& title);
    QString lastTitle;
    QPoint rememberedPos{5, 5};

    void FormKeyPress(QChar key, int code);
    void FormKeyUp(int key);
    void Image1MouseUp(Qt::MouseButton button, const QPoint& pos);
    void CopyPicFileClick();
    void Bildeditor1Click();
    void Previewvisible1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormActivate();
    void FormDeactivate();
    void onStarted(quint64 id);
    void onProgress(quint64 id, int percent);
    void onFinished(quint64 id, const imaging::DecodeResult& result);
    void captionWithSize(int w, int h);
    bool stretched() const;
    // The decode scale for a picture of `full` upright pixels, as the window is set now.
    int denominatorFor(QSize full) const;
    void onPrefetched(quint64 id, const imaging::DecodeResult& result);
    void prefetchNeighbour();
    // Back from the full screen to the scale shown before it.
    void leaveStretched();

    Workspace& program_;
    int tag_ = 0;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* image_ = nullptr;
    QPlainTextEdit* helpmemo_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* bildeditor_ = nullptr;
    imaging::PictureLoader loader_;
    QSize decodedSize_;
    QSize stretchedSize_;
    QSize shownSize_; // decoded size of the picture on show, empty while none is
    bool stepWhenShown_ = false;
    // The next picture decoded ahead: which file at which scale, and its result once ready.
    imaging::PictureLoader prefetchLoader_;
    QString prefetchHost_;
    int prefetchDenom_ = 0;
    std::optional<imaging::DecodeResult> prefetched_;
    bool adoptPrefetch_ = false; // the prefetch still running is the picture now asked for
    int scaleBeforeStretch_ = 2;
    QPoint normalPos_{5, 5}; // where the window stood before the full screen
};

} // namespace zv
